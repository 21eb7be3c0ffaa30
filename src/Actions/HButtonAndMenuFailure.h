// What the press-button and select-menu-item actions do with a failure they have logged: with
// stop on failure off it is forgotten; with it on it is announced as a desktop notification
// ("Macro Cancelled") and the macro stops.
#pragma once

#include "CoreFoundation/CFString.h"

// Whether the macro stops: inStopOnFailure.
bool ReportButtonOrMenuFailure(CFStringRef inMessage, bool inStopOnFailure);
