// Text tokens: names between percent signs in the texts that actions type, paste, put on the
// clipboard or show (%LongDate%, %UserName%, %PastClipboard%2%...), replaced when the action
// runs, with an estimate of the seconds that saved the user.
#pragma once

#include "CoreFoundation/CFBase.h"
#include "CoreFoundation/CFString.h"

// A new string the caller releases. outSeconds is set: the seconds of every replaced token plus
// 0.25 per character of the result. What a token inserts is never expanded again.
CFStringRef ExpandTextTokens(CFStringRef inText, float* outSeconds);
