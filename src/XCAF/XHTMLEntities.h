// HTML character entity references: encoding characters as "&name;" and decoding named and
// numeric references. Every result is a new string that the caller releases.
#pragma once

#include "CoreFoundation/CFBase.h"

class XHTMLEntities {
 public:
  // Fills the name and code maps, once; every other operation calls it.
  static void Initialize();
  // Each character at or above the threshold that has a name becomes "&name;".
  static CFStringRef CreateEncodedFrom(CFStringRef inString, UInt32 inThreshold);
  // Every named character, the four ASCII ones included.
  static CFStringRef CreateEncoded(CFStringRef inString);
  // Only named characters outside ASCII.
  static CFStringRef CreateEncodedNonASCII(CFStringRef inString);
  // Named references (case-sensitive) and decimal or hexadecimal ones become their characters;
  // an unknown name, or a number that is no Unicode character, stays as written.
  static CFStringRef CreateDecoded(CFStringRef inString);
};
