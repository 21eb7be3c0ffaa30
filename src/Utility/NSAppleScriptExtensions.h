// Helpers for AppleScript source text.
#pragma once

#include "CFBase.h"

namespace NSAppleScriptZXExtensions {

// The string as one AppleScript string literal: backslashes doubled, then every double quote
// preceded by a backslash, all inside double quotes. Borrowed (see NSStringExtensions.h).
CFStringRef quotedArgument(CFStringRef inString);

}  // namespace NSAppleScriptZXExtensions
