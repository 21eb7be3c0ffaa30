// ICU regular expressions over the system's strings (UTF-16 units both), default options:
// case-sensitive, single-line. Replacement templates name groups as $1, $2; an unmatched group
// gives nothing.
#pragma once

#include "CoreFoundation/CFString.h"

namespace XRegularExpression {

// Whether the pattern matches anywhere in the text; false with outValid false when ICU rejects
// the pattern.
bool Find(CFStringRef inPattern, CFStringRef inText, bool* outValid = nullptr);
// Every non-overlapping match, from the start, replaced by the template. NULL when ICU rejects
// the pattern or the template. The caller releases the result.
CFStringRef CreateReplacingAll(CFStringRef inPattern, CFStringRef inText, CFStringRef inTemplate);
// The first match's range; location kCFNotFound when none (or a bad pattern).
CFRange FindFirst(CFStringRef inPattern, CFStringRef inText);

}  // namespace XRegularExpression
