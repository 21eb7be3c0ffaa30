// Helpers for AppleScript source text.
#pragma once

#include "CoreFoundation/CFBase.h"

namespace NSAppleScriptZXExtensions {

// The string as one AppleScript string literal: backslashes doubled, then every double quote
// preceded by a backslash, all inside double quotes. Borrowed (see NSStringExtensions.h).
CFStringRef quotedArgument(CFStringRef inString);

// Runs the source as a new script; its result text (borrowed), or NULL when it failed, which is
// logged as "AppleScript error %@ - %@" under "AppleScript".
CFStringRef executeWithSource(CFStringRef inSource);
// Runs a copy of the source with executeWithSource after the delay, from the main loop.
void executeWithSourceAfterDelay(CFStringRef inSource, double inSeconds);

}  // namespace NSAppleScriptZXExtensions
