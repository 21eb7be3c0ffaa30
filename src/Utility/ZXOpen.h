// Opening URLs with the desktop's handler for their scheme (xdg-open and its kin).
#pragma once

#include "CoreFoundation/CFBase.h"

bool ZXOpen(CFURLRef inURL);
bool ZXOpenURL(CFStringRef inURLString);
// The URL is the main bundle's localised text for the key (the key itself without one).
bool ZXOpenKeyedURL(CFStringRef inKey);
