// The string categories shared by both programs, as functions of the receiving string.
// Results are borrowed, as Foundation's are: they stay valid until control returns to the main
// loop, and a caller that keeps one retains it.
#pragma once

#include <functional>

#include "CoreFoundation/CFBase.h"
#include "CoreFoundation/CFString.h"

namespace NSStringZXExtension {

// The main bundle's text for the string as key, the key itself when there is none.
CFStringRef localized(CFStringRef inString);
// As localized, with the explicit 32-bit conversions "%S32d" and "%U32d" made "%d" and "%u".
CFStringRef localizedForPrintf(CFStringRef inString);
// Every character (whole characters, not UTF-16 units) is in the set; true for "".
bool entirelyCharactersInSet(CFStringRef inString, const std::function<bool(UTF32Char)>& inSet);
// The string as a path: 0 nothing there, 1 a file, 2 a folder, 3 a package (a bundle folder,
// one with Contents/Info.plist).
int fileKind(CFStringRef inPath);
// The bundle's localized "CFBundleName", else the path's last component without its extension.
CFStringRef bundleName(CFStringRef inPath);
// The code's four bytes, most significant first, as Mac OS Roman text.
CFStringRef stringWithOSType(OSType inType);
// The first four characters in Mac OS Roman, most significant first; missing bytes, and those
// from the first character Mac OS Roman cannot write, are 0.
OSType osType(CFStringRef inString);
// UTF-8 bytes; 0-9, A-Z, a-z and "." stay, every other byte becomes "%XX".
CFStringRef encodeURLField(CFStringRef inString);
// "%" and two hexadecimal digits become that byte, "+" stays "+"; the bytes are read as UTF-8,
// or one character per byte when they are not UTF-8.
CFStringRef decodeURLField(CFStringRef inString);
// Every character other than 0-9, A-Z, a-z, "+", "/" and "." becomes "&#<decimal code>;".
CFStringRef encodeHTML(CFStringRef inString);
// Equal once every "..." in both is the ellipsis character.
bool equalToStringIgnoringDotDotDot(CFStringRef inString, CFStringRef inOther);
// As above, or equal to one of the "|"-separated alternatives of inOther.
bool equalToStringAllowingOrAndIgnoringDotDotDot(CFStringRef inString, CFStringRef inOther);
// Without a sort prefix such as "01)"; the string itself when it has none.
CFStringRef stringWithoutSortingCharacters(CFStringRef inString);
// A localized duration in the largest unit that divides the seconds.
CFStringRef stringWithTimeInSeconds(unsigned inSeconds);
CFStringRef uuidString();

}  // namespace NSStringZXExtension

namespace NSMutableStringZXExtension {

// Over the whole string; the number of replacements.
CFIndex replaceOccurrencesOfString(CFMutableStringRef inString, CFStringRef inTarget, CFStringRef inReplacement,
                                   CFStringCompareFlags inOptions = 0);

}  // namespace NSMutableStringZXExtension
