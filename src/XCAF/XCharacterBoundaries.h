// Where texts may be cut for display: at the start of a character as the user sees it (a
// grapheme), never inside a surrogate pair or between a letter and its accents.
#pragma once

#include <QString>

#include "CoreFoundation/CFString.h"

// The largest index not above inIndex at which a character starts; the text's length for an
// index at or past its end.
qsizetype CharacterBoundaryAtOrBefore(const QString& inText, qsizetype inIndex);
CFIndex CharacterBoundaryAtOrBefore(CFStringRef inText, CFIndex inIndex);
