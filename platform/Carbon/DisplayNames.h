// Launch Services' display names: what a file manager shows for an item.
#pragma once

#include "CoreFoundation/CFBase.h"
#include "Carbon/Files.h"

// An application's .desktop file shows its Name for the user's locale; every other item its
// file name, extension included, as Linux file managers show it. The caller releases the name.
OSStatus LSCopyDisplayNameForRef(const FSRef* inRef, CFStringRef* outDisplayName);
