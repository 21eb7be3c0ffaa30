// Fast paths between this layer's strings and C++ text, for the layer's own sources.
#pragma once

#include <string>
#include <string_view>

#include "../CFString.h"

namespace qvcf {

// The string's UTF-16 code units; valid while the string lives and is not changed.
std::u16string_view Characters(CFStringRef string);
// NULL gives the empty text; unpaired surrogates become U+FFFD.
std::string UTF8(CFStringRef string);
// Invalid UTF-8 sequences become U+FFFD.
CFStringRef CreateStringFromUTF8(std::string_view text);
CFStringRef CreateStringFromUTF16(std::u16string&& units);
CFMutableStringRef CreateMutableStringFromUTF16(std::u16string&& units);

}  // namespace qvcf
