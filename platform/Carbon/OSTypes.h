// Four-character codes (creators, file types, folder types, icon types) written as text.
#pragma once

#include "CoreFoundation/CFBase.h"

// "macs" packs to 0x6D616373, the first character in the high byte, as the codes are stored.
// A literal of exactly four characters is required at compile time.
constexpr OSType MakeOSType(const char (&inCode)[5]) {
  return (static_cast<OSType>(static_cast<UInt8>(inCode[0])) << 24) |
         (static_cast<OSType>(static_cast<UInt8>(inCode[1])) << 16) |
         (static_cast<OSType>(static_cast<UInt8>(inCode[2])) << 8) | static_cast<OSType>(static_cast<UInt8>(inCode[3]));
}
