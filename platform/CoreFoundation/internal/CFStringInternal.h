// Fast paths between this layer's strings and C++ text, for the layer's own sources.
#pragma once

#include <string>
#include <string_view>

#include "CoreFoundation/CFString.h"

namespace qvcf {

// The string's UTF-16 code units; valid while the string lives and is not changed.
std::u16string_view Characters(CFStringRef string);
// NULL gives the empty text; unpaired surrogates become U+FFFD.
std::string UTF8(CFStringRef string);
// Invalid UTF-8 sequences become U+FFFD.
CFStringRef CreateStringFromUTF8(std::string_view text);
// The offset of the first ill-formed sequence, or npos when the text is valid UTF-8.
size_t FindInvalidUTF8(std::string_view text);
CFStringRef CreateStringFromUTF16(std::u16string&& units);
CFMutableStringRef CreateMutableStringFromUTF16(std::u16string&& units);

// ---- Code points and their UTF-16 and UTF-8 forms ----

inline bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
inline bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
inline bool IsSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

// The code point of a high and a low surrogate.
inline char32_t CombineSurrogates(char32_t high, char32_t low) {
  return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

// Writes cp, at most U+10FFFF, as one UTF-16 unit or a surrogate pair; returns the count.
inline int PutUTF16(char32_t cp, char16_t* out) {
  if (cp < 0x10000) {
    out[0] = static_cast<char16_t>(cp);
    return 1;
  }
  out[0] = static_cast<char16_t>(0xD7C0 + (cp >> 10));
  out[1] = static_cast<char16_t>(0xDC00 | (cp & 0x3FF));
  return 2;
}

// Writes cp, at most U+10FFFF and no surrogate, as UTF-8 bytes; returns their count.
template <class Byte>
inline int PutUTF8(char32_t cp, Byte* out) {
  if (cp < 0x80) {
    out[0] = static_cast<Byte>(cp);
    return 1;
  }
  if (cp < 0x800) {
    out[0] = static_cast<Byte>(0xC0 | (cp >> 6));
    out[1] = static_cast<Byte>(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    out[0] = static_cast<Byte>(0xE0 | (cp >> 12));
    out[1] = static_cast<Byte>(0x80 | ((cp >> 6) & 0x3F));
    out[2] = static_cast<Byte>(0x80 | (cp & 0x3F));
    return 3;
  }
  out[0] = static_cast<Byte>(0xF0 | (cp >> 18));
  out[1] = static_cast<Byte>(0x80 | ((cp >> 12) & 0x3F));
  out[2] = static_cast<Byte>(0x80 | ((cp >> 6) & 0x3F));
  out[3] = static_cast<Byte>(0x80 | (cp & 0x3F));
  return 4;
}

}  // namespace qvcf
