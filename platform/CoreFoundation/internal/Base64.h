// Base64 (RFC 4648 alphabet) for the layer's text forms of binary data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qvcf::base64 {

// Appends the encoding of bytes to out. With lineLength (a multiple of 4) a newline and then
// linePrefix go before every line after the first, so callers can indent wrapped output.
void Encode(const uint8_t* bytes, size_t length, std::string& out, size_t lineLength = 0,
            std::string_view linePrefix = {});

// Decodes text, skipping ASCII whitespace. Padding may be present or left off, but only at
// the end. Returns false (out then holds an undefined prefix) on any other character, on
// data after padding, or on a length no encoder produces.
bool Decode(std::string_view text, std::vector<uint8_t>& out);

}  // namespace qvcf::base64
