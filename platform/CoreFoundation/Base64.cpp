#include "CoreFoundation/internal/Base64.h"

#include <array>

namespace qvcf::base64 {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

enum : uint8_t { kInvalid = 0xFF, kSpace = 0xFE, kPad = 0xFD };

constexpr std::array<uint8_t, 256> MakeDecodeTable() {
  std::array<uint8_t, 256> table{};
  for (auto& entry : table) entry = kInvalid;
  for (uint8_t i = 0; i < 64; ++i) table[static_cast<uint8_t>(kAlphabet[i])] = i;
  for (char c : {' ', '\t', '\n', '\r', '\f', '\v'}) table[static_cast<uint8_t>(c)] = kSpace;
  table['='] = kPad;
  return table;
}

constexpr std::array<uint8_t, 256> kDecode = MakeDecodeTable();

}  // namespace

void Encode(const uint8_t* bytes, size_t length, std::string& out, size_t lineLength, std::string_view linePrefix) {
  const size_t encoded = (length + 2) / 3 * 4;
  const size_t quadsPerLine = lineLength / 4;
  const size_t breaks = quadsPerLine && encoded ? (encoded / 4 - 1) / quadsPerLine : 0;
  out.reserve(out.size() + encoded + breaks * (1 + linePrefix.size()));
  size_t quadsOnLine = 0;
  auto startQuad = [&] {
    if (quadsPerLine && quadsOnLine == quadsPerLine) {
      out.push_back('\n');
      out.append(linePrefix);
      quadsOnLine = 0;
    }
    ++quadsOnLine;
  };
  size_t i = 0;
  for (; i + 3 <= length; i += 3) {
    startQuad();
    const uint32_t v = uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
    const char quad[4] = {kAlphabet[v >> 18], kAlphabet[(v >> 12) & 63], kAlphabet[(v >> 6) & 63], kAlphabet[v & 63]};
    out.append(quad, 4);
  }
  if (const size_t rest = length - i) {
    startQuad();
    const uint32_t v = uint32_t(bytes[i]) << 16 | (rest == 2 ? uint32_t(bytes[i + 1]) << 8 : 0);
    const char quad[4] = {kAlphabet[v >> 18], kAlphabet[(v >> 12) & 63], rest == 2 ? kAlphabet[(v >> 6) & 63] : '=',
                          '='};
    out.append(quad, 4);
  }
}

bool Decode(std::string_view text, std::vector<uint8_t>& out) {
  out.reserve(out.size() + text.size() / 4 * 3);
  uint32_t accumulator = 0;
  int sextets = 0;
  int padding = 0;
  for (unsigned char c : text) {
    const uint8_t v = kDecode[c];
    if (v < 64) {
      if (padding) return false;
      accumulator = accumulator << 6 | v;
      if (++sextets == 4) {
        out.push_back(uint8_t(accumulator >> 16));
        out.push_back(uint8_t(accumulator >> 8));
        out.push_back(uint8_t(accumulator));
        accumulator = 0;
        sextets = 0;
      }
    } else if (v == kSpace) {
      continue;
    } else if (v == kPad) {
      // "=" only completes a quad of two or three sextets, and at most two of them.
      if (sextets < 2 || sextets + padding >= 4) return false;
      ++padding;
    } else {
      return false;
    }
  }
  if (padding && sextets + padding != 4) return false;
  switch (sextets) {
    case 0: return true;
    case 1: return false;
    case 2: out.push_back(uint8_t(accumulator >> 4)); return true;
    default:
      out.push_back(uint8_t(accumulator >> 10));
      out.push_back(uint8_t(accumulator >> 2));
      return true;
  }
}

}  // namespace qvcf::base64
