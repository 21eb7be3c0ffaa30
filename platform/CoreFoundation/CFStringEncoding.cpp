// Strings to and from bytes: UTF-8, UTF-16, UTF-32, ASCII and the 8-bit Latin encodings.
#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <utility>

#include "CoreFoundation/CFData.h"
#include "CoreFoundation/CFString.h"
#include "CoreFoundation/internal/CFStringInternal.h"
#include "CoreFoundation/internal/CFStringObject.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qvcf {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Mac OS Roman, bytes 0x80 to 0xFF, from the public Unicode mapping of the encoding
// (0xDB is the euro sign, 0xF0 the Apple logo in the private use area).
constexpr char16_t kMacRomanHigh[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1,  // 80
    0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8,  // 88
    0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,  // 90
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC,  // 98
    0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF,  // A0
    0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,  // A8
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211,  // B0
    0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8,  // B8
    0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,  // C0
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153,  // C8
    0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA,  // D0
    0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,  // D8
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,  // E0
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4,  // E8
    0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,  // F0
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,  // F8
};

// Windows code page 1252, bytes 0x80 to 0x9F; the five unassigned bytes stand for the C1 controls
// of the same value, so that every byte converts and round-trips.
constexpr char16_t kWindowsLatin1C1[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98
};

enum class Kind {
  kNone,
  kUTF8,
  kASCII,
  kLatin1,
  kWindowsLatin1,
  kMacRoman,
  kNonLossyASCII,
  kUTF16,  // byte-order mark honoured when reading and written for an external representation
  kUTF16BE,
  kUTF16LE,
  kUTF32,  // the same for UTF-32
  kUTF32BE,
  kUTF32LE,
};

Kind KindOf(CFStringEncoding encoding) {
  switch (encoding) {
    case kCFStringEncodingUTF8: return Kind::kUTF8;
    case kCFStringEncodingASCII: return Kind::kASCII;
    case kCFStringEncodingISOLatin1: return Kind::kLatin1;
    case kCFStringEncodingWindowsLatin1: return Kind::kWindowsLatin1;
    case kCFStringEncodingMacRoman: return Kind::kMacRoman;
    case kCFStringEncodingNonLossyASCII: return Kind::kNonLossyASCII;
    case kCFStringEncodingUTF16: return Kind::kUTF16;
    case kCFStringEncodingUTF16BE: return Kind::kUTF16BE;
    case kCFStringEncodingUTF16LE: return Kind::kUTF16LE;
    case kCFStringEncodingUTF32: return Kind::kUTF32;
    case kCFStringEncodingUTF32BE: return Kind::kUTF32BE;
    case kCFStringEncodingUTF32LE: return Kind::kUTF32LE;
    default: return Kind::kNone;
  }
}

constexpr bool kHostBigEndian = __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__;

// ---- Decoding ----

// Widens bytes below 0x80 from s into d while they last; returns how many were copied.
inline size_t WidenASCII(const uint8_t* s, size_t n, char16_t* d) {
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  while (n - i >= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    if (_mm_movemask_epi8(bytes) != 0) break;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_unpacklo_epi8(bytes, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i + 8), _mm_unpackhi_epi8(bytes, zero));
    i += 16;
  }
#endif
  while (n - i >= 8) {
    uint64_t word;
    std::memcpy(&word, s + i, 8);
    if (word & 0x8080808080808080ULL) break;
    for (int k = 0; k < 8; ++k) d[i + k] = s[i + k];
    i += 8;
  }
  while (i < n && s[i] < 0x80) {
    d[i] = s[i];
    ++i;
  }
  return i;
}

// Every decoder writes into a buffer of MaxUnits(bytes) units and returns how many it wrote,
// or -1 when the bytes are not text in the encoding.
constexpr ptrdiff_t kInvalid = -1;

// UTF-8 to UTF-16. Strict: any ill-formed sequence fails, and outInvalidAt (when given) gets
// its offset. Lenient: each maximal ill-formed subpart becomes one U+FFFD, the way the Unicode
// standard recommends. UTF-8 never needs more UTF-16 units than it has bytes.
template <bool kStrict>
ptrdiff_t DecodeUTF8(const uint8_t* s, size_t n, char16_t* const begin, size_t* outInvalidAt = nullptr) {
  char16_t* d = begin;
  size_t i = 0;
  while (i < n) {
    const size_t run = WidenASCII(s + i, n - i, d);
    i += run;
    d += run;
    if (i >= n) break;
    const uint8_t c = s[i];
    size_t length = 0;  // of the ill-formed subpart, when the sequence is one
    if (c >= 0xC2 && c <= 0xDF) {
      if (i + 1 < n && (s[i + 1] & 0xC0) == 0x80) {
        *d++ = static_cast<char16_t>(((c & 0x1F) << 6) | (s[i + 1] & 0x3F));
        i += 2;
        continue;
      }
      length = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      const uint8_t low = c == 0xE0 ? 0xA0 : 0x80;
      const uint8_t high = c == 0xED ? 0x9F : 0xBF;
      length = 1;
      if (i + 1 < n && s[i + 1] >= low && s[i + 1] <= high) {
        length = 2;
        if (i + 2 < n && (s[i + 2] & 0xC0) == 0x80) {
          *d++ = static_cast<char16_t>(((c & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F));
          i += 3;
          continue;
        }
      }
    } else if (c >= 0xF0 && c <= 0xF4) {
      const uint8_t low = c == 0xF0 ? 0x90 : 0x80;
      const uint8_t high = c == 0xF4 ? 0x8F : 0xBF;
      length = 1;
      if (i + 1 < n && s[i + 1] >= low && s[i + 1] <= high) {
        length = 2;
        if (i + 2 < n && (s[i + 2] & 0xC0) == 0x80) {
          length = 3;
          if (i + 3 < n && (s[i + 3] & 0xC0) == 0x80) {
            const char32_t cp = (static_cast<char32_t>(c & 0x07) << 18) | ((s[i + 1] & 0x3F) << 12) |
                                ((s[i + 2] & 0x3F) << 6) | (s[i + 3] & 0x3F);
            d += PutUTF16(cp, d);
            i += 4;
            continue;
          }
        }
      }
    } else {
      length = 1;
    }
    if constexpr (kStrict) {
      if (outInvalidAt) *outInvalidAt = i;
      return kInvalid;
    }
    *d++ = kReplacement;
    i += length;
  }
  return d - begin;
}

ptrdiff_t DecodeSingleByte(Kind kind, const uint8_t* s, size_t n, char16_t* d) {
  for (size_t i = WidenASCII(s, n, d); i < n; ++i) {
    const uint8_t c = s[i];
    if (c < 0x80) {
      d[i] = c;
      continue;
    }
    switch (kind) {
      case Kind::kLatin1: d[i] = c; break;
      case Kind::kWindowsLatin1: d[i] = c < 0xA0 ? kWindowsLatin1C1[c - 0x80] : c; break;
      case Kind::kMacRoman: d[i] = kMacRomanHigh[c - 0x80]; break;
      default: return kInvalid;  // ASCII
    }
  }
  return static_cast<ptrdiff_t>(n);
}

int HexValue(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// ASCII in which a backslash introduces \\, \uXXXX or a three-digit octal \ooo; any other
// escape, or a byte above 0x7F, is no such text.
ptrdiff_t DecodeNonLossyASCII(const uint8_t* s, size_t n, char16_t* const begin) {
  char16_t* d = begin;
  for (size_t i = 0; i < n; ++i) {
    const uint8_t c = s[i];
    if (c >= 0x80) return kInvalid;
    if (c != '\\') {
      *d++ = c;
    } else if (i + 1 < n && s[i + 1] == '\\') {
      *d++ = u'\\';
      ++i;
    } else if (i + 5 < n && (s[i + 1] == 'u' || s[i + 1] == 'U') && HexValue(s[i + 2]) >= 0 &&
               HexValue(s[i + 3]) >= 0 && HexValue(s[i + 4]) >= 0 && HexValue(s[i + 5]) >= 0) {
      *d++ = static_cast<char16_t>((HexValue(s[i + 2]) << 12) | (HexValue(s[i + 3]) << 8) |
                                   (HexValue(s[i + 4]) << 4) | HexValue(s[i + 5]));
      i += 5;
    } else if (i + 3 < n && s[i + 1] >= '0' && s[i + 1] <= '3' && s[i + 2] >= '0' && s[i + 2] <= '7' &&
               s[i + 3] >= '0' && s[i + 3] <= '7') {
      *d++ = static_cast<char16_t>(((s[i + 1] - '0') << 6) | ((s[i + 2] - '0') << 3) | (s[i + 3] - '0'));
      i += 3;
    } else {
      return kInvalid;
    }
  }
  return d - begin;
}

ptrdiff_t DecodeUTF16(const uint8_t* s, size_t n, bool bigEndian, char16_t* d) {
  if (n % 2) return kInvalid;
  const size_t count = n / 2;
  if (count) std::memcpy(d, s, n);
  if (bigEndian != kHostBigEndian) {
    for (size_t i = 0; i < count; ++i) d[i] = static_cast<char16_t>((d[i] >> 8) | (d[i] << 8));
  }
  return static_cast<ptrdiff_t>(count);
}

ptrdiff_t DecodeUTF32(const uint8_t* s, size_t n, bool bigEndian, char16_t* const begin) {
  if (n % 4) return kInvalid;
  char16_t* d = begin;
  for (size_t i = 0; i < n; i += 4) {
    const char32_t cp = bigEndian ? (char32_t(s[i]) << 24) | (char32_t(s[i + 1]) << 16) |
                                        (char32_t(s[i + 2]) << 8) | s[i + 3]
                                  : (char32_t(s[i + 3]) << 24) | (char32_t(s[i + 2]) << 16) |
                                        (char32_t(s[i + 1]) << 8) | s[i];
    if (cp > 0x10FFFF || IsSurrogate(cp)) return kInvalid;
    d += PutUTF16(cp, d);
  }
  return d - begin;
}

// The most UTF-16 units that n bytes of the encoding can give.
size_t MaxUnits(Kind kind, size_t n) {
  switch (kind) {
    case Kind::kUTF16:
    case Kind::kUTF16BE:
    case Kind::kUTF16LE:
    case Kind::kUTF32:  // at most two units for every four bytes
    case Kind::kUTF32BE:
    case Kind::kUTF32LE: return n / 2;
    default: return n;
  }
}

// Byte-order marks: one decides; without one, bytes of an external representation are
// big-endian as Unicode prescribes, and an in-memory buffer is in the host's order.
// A UTF-8 mark is dropped.
struct Framing {
  const uint8_t* bytes;
  size_t length;
  bool bigEndian;
};

Framing Frame(Kind kind, const uint8_t* s, size_t n, bool isExternalRepresentation) {
  Framing f{s, n, kind == Kind::kUTF16BE || kind == Kind::kUTF32BE};
  auto skip = [&](size_t mark, bool bigEndian) {
    f.bytes += mark;
    f.length -= mark;
    f.bigEndian = bigEndian;
  };
  if (kind == Kind::kUTF8 && n >= 3 && s[0] == 0xEF && s[1] == 0xBB && s[2] == 0xBF) {
    skip(3, false);
  } else if (kind == Kind::kUTF16 || kind == Kind::kUTF32) {
    f.bigEndian = isExternalRepresentation || kHostBigEndian;
    if (kind == Kind::kUTF16 && n >= 2 && s[0] == 0xFE && s[1] == 0xFF) skip(2, true);
    else if (kind == Kind::kUTF16 && n >= 2 && s[0] == 0xFF && s[1] == 0xFE) skip(2, false);
    else if (kind == Kind::kUTF32 && n >= 4 && s[0] == 0 && s[1] == 0 && s[2] == 0xFE && s[3] == 0xFF) skip(4, true);
    else if (kind == Kind::kUTF32 && n >= 4 && s[0] == 0xFF && s[1] == 0xFE && s[2] == 0 && s[3] == 0) skip(4, false);
  }
  return f;
}

ptrdiff_t Decode(Kind kind, const Framing& f, char16_t* out) {
  switch (kind) {
    case Kind::kUTF8: return DecodeUTF8<true>(f.bytes, f.length, out);
    case Kind::kASCII:
    case Kind::kLatin1:
    case Kind::kWindowsLatin1:
    case Kind::kMacRoman: return DecodeSingleByte(kind, f.bytes, f.length, out);
    case Kind::kNonLossyASCII: return DecodeNonLossyASCII(f.bytes, f.length, out);
    case Kind::kUTF16:
    case Kind::kUTF16BE:
    case Kind::kUTF16LE: return DecodeUTF16(f.bytes, f.length, f.bigEndian, out);
    case Kind::kUTF32:
    case Kind::kUTF32BE:
    case Kind::kUTF32LE: return DecodeUTF32(f.bytes, f.length, f.bigEndian, out);
    case Kind::kNone: break;
  }
  return kInvalid;
}

// ---- Encoding ----

// Code points that an 8-bit table reaches, sorted, for the way back.
struct ReverseEntry {
  char16_t unit;
  uint8_t byte;
};

template <size_t N>
struct ReverseTable {
  ReverseEntry entries[N];
  constexpr ReverseTable(const char16_t (&forward)[N], uint8_t firstByte) : entries{} {
    for (size_t i = 0; i < N; ++i) entries[i] = {forward[i], static_cast<uint8_t>(firstByte + i)};
    for (size_t i = 1; i < N; ++i) {
      for (size_t j = i; j > 0 && entries[j].unit < entries[j - 1].unit; --j) {
        const ReverseEntry t = entries[j];
        entries[j] = entries[j - 1];
        entries[j - 1] = t;
      }
    }
  }
  int Find(char16_t unit) const {
    const ReverseEntry* end = entries + N;
    const ReverseEntry* found =
        std::lower_bound(entries, end, unit, [](const ReverseEntry& e, char16_t u) { return e.unit < u; });
    return found != end && found->unit == unit ? found->byte : -1;
  }
};

constexpr ReverseTable<128> kMacRomanReverse(kMacRomanHigh, 0x80);
constexpr ReverseTable<32> kWindowsLatin1Reverse(kWindowsLatin1C1, 0x80);

// One character at units[i]: its bytes into out (at most 12), their count, and how many units it
// took; a count of -1 means the character has no form in the encoding.
struct Encoded {
  int bytes;
  int units;
};

inline void Put16(uint8_t* out, char16_t unit, bool bigEndian) {
  out[bigEndian ? 0 : 1] = static_cast<uint8_t>(unit >> 8);
  out[bigEndian ? 1 : 0] = static_cast<uint8_t>(unit);
}

inline void Put32(uint8_t* out, char32_t cp, bool bigEndian) {
  for (int k = 0; k < 4; ++k) out[bigEndian ? 3 - k : k] = static_cast<uint8_t>(cp >> (8 * k));
}

inline Encoded EncodeOne(Kind kind, std::u16string_view units, size_t i, uint8_t* out) {
  const char16_t unit = units[i];
  const bool pair = IsHighSurrogate(unit) && i + 1 < units.size() && IsLowSurrogate(units[i + 1]);
  switch (kind) {
    case Kind::kUTF8:
      if (pair) return {PutUTF8(CombineSurrogates(unit, units[i + 1]), out), 2};
      if (IsSurrogate(unit)) return {-1, 1};
      return {PutUTF8(unit, out), 1};
    case Kind::kASCII:
    case Kind::kLatin1:
    case Kind::kWindowsLatin1:
    case Kind::kMacRoman: {
      int byte = -1;
      if (unit < 0x80) {
        byte = unit;
      } else if (kind == Kind::kLatin1) {
        if (unit < 0x100) byte = unit;
      } else if (kind == Kind::kWindowsLatin1) {
        byte = unit >= 0xA0 && unit < 0x100 ? unit : kWindowsLatin1Reverse.Find(unit);
      } else if (kind == Kind::kMacRoman) {
        byte = kMacRomanReverse.Find(unit);
      }
      if (byte < 0) return {-1, pair ? 2 : 1};
      out[0] = static_cast<uint8_t>(byte);
      return {1, 1};
    }
    case Kind::kNonLossyASCII:
      if (unit == '\\') {
        out[0] = out[1] = '\\';
        return {2, 1};
      }
      if (unit < 0x80) {
        out[0] = static_cast<uint8_t>(unit);
        return {1, 1};
      } else if (unit < 0x100) {
        out[0] = '\\';
        out[1] = static_cast<uint8_t>('0' + (unit >> 6));
        out[2] = static_cast<uint8_t>('0' + ((unit >> 3) & 7));
        out[3] = static_cast<uint8_t>('0' + (unit & 7));
        return {4, 1};
      } else {
        static const char kHex[] = "0123456789abcdef";
        out[0] = '\\';
        out[1] = 'u';
        for (int k = 0; k < 4; ++k) out[2 + k] = static_cast<uint8_t>(kHex[(unit >> (12 - 4 * k)) & 0xF]);
        return {6, 1};
      }
    case Kind::kUTF16:
    case Kind::kUTF16BE:
    case Kind::kUTF16LE:
      Put16(out, unit, kind == Kind::kUTF16BE || (kind == Kind::kUTF16 && kHostBigEndian));
      return {2, 1};
    case Kind::kUTF32:
    case Kind::kUTF32BE:
    case Kind::kUTF32LE: {
      const bool bigEndian = kind == Kind::kUTF32BE || (kind == Kind::kUTF32 && kHostBigEndian);
      if (pair) {
        Put32(out, CombineSurrogates(unit, units[i + 1]), bigEndian);
        return {4, 2};
      }
      if (IsSurrogate(unit)) return {-1, 1};
      Put32(out, unit, bigEndian);
      return {4, 1};
    }
    case Kind::kNone: break;
  }
  return {-1, 1};
}

int LossBytes(Kind kind, uint8_t lossByte, uint8_t* out) {
  switch (kind) {
    case Kind::kUTF16:
    case Kind::kUTF16BE:
    case Kind::kUTF16LE:
      Put16(out, lossByte, kind == Kind::kUTF16BE || (kind == Kind::kUTF16 && kHostBigEndian));
      return 2;
    case Kind::kUTF32:
    case Kind::kUTF32BE:
    case Kind::kUTF32LE:
      Put32(out, lossByte, kind == Kind::kUTF32BE || (kind == Kind::kUTF32 && kHostBigEndian));
      return 4;
    default: out[0] = lossByte; return 1;
  }
}

// Converts units until one does not fit into maxLength bytes or (loss byte 0) does not convert.
// A NULL buffer measures. Returns the units converted; *usedLength gets the bytes.
CFIndex Encode(Kind kind, std::u16string_view units, uint8_t lossByte, bool isExternalRepresentation,
               uint8_t* buffer, CFIndex maxLength, CFIndex* usedLength) {
  CFIndex used = 0;
  auto finish = [&](size_t converted) {
    if (usedLength) *usedLength = used;
    return static_cast<CFIndex>(converted);
  };
  if (kind == Kind::kNone) return finish(0);
  const CFIndex room = buffer ? maxLength : CFIndex(-1);
  auto fits = [&](CFIndex more) { return room < 0 || used + more <= room; };
  if (isExternalRepresentation && (kind == Kind::kUTF16 || kind == Kind::kUTF32)) {
    uint8_t mark[4];
    const int length = kind == Kind::kUTF16 ? (Put16(mark, 0xFEFF, kHostBigEndian), 2)
                                            : (Put32(mark, 0xFEFF, kHostBigEndian), 4);
    if (!fits(length)) return finish(0);
    if (buffer) std::memcpy(buffer, mark, static_cast<size_t>(length));
    used += length;
  }
  size_t i = 0;
  // Host-order UTF-16 is the string's own form.
  if (kind == Kind::kUTF16 || kind == (kHostBigEndian ? Kind::kUTF16BE : Kind::kUTF16LE)) {
    size_t count = units.size();
    if (room >= 0) count = std::min(count, static_cast<size_t>((room - used) / 2));
    if (buffer && count) std::memcpy(buffer + used, units.data(), count * 2);
    used += static_cast<CFIndex>(count * 2);
    return finish(count);
  }
  uint8_t bytes[12];
  while (i < units.size()) {
    if (kind == Kind::kUTF8 && units[i] < 0x80) {
      // The common case, without the general step.
      if (!fits(1)) break;
      if (buffer) buffer[used] = static_cast<uint8_t>(units[i]);
      ++used;
      ++i;
      continue;
    }
    Encoded encoded = EncodeOne(kind, units, i, bytes);
    if (encoded.bytes < 0) {
      if (lossByte == 0) break;
      encoded.bytes = LossBytes(kind, lossByte, bytes);
    }
    if (!fits(encoded.bytes)) break;
    if (buffer) std::memcpy(buffer + used, bytes, static_cast<size_t>(encoded.bytes));
    used += encoded.bytes;
    i += static_cast<size_t>(encoded.units);
  }
  return finish(i);
}

// Narrows units below 0x80 from s into d while they last; returns how many were copied.
inline size_t NarrowASCII(const char16_t* s, size_t n, char* d) {
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i high = _mm_set1_epi16(static_cast<short>(0xFF80));
  const __m128i zero = _mm_setzero_si128();
  while (n - i >= 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 8));
    const __m128i test = _mm_and_si128(_mm_or_si128(a, b), high);
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(test, zero)) != 0xFFFF) break;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(a, b));
    i += 16;
  }
#endif
  while (i < n && s[i] < 0x80) {
    d[i] = static_cast<char>(s[i]);
    ++i;
  }
  return i;
}

}  // namespace

std::string UTF8(CFStringRef string) {
  const std::u16string_view units = Characters(string);
  const size_t n = units.size();
  std::string out;
  out.resize(n);
  size_t done = NarrowASCII(units.data(), n, out.data());
  if (done == n) return out;
  // No unit takes more than three bytes (a surrogate pair takes four for two units).
  out.resize(done + (n - done) * 3);
  char* d = out.data() + done;
  for (size_t i = done; i < n;) {
    const char16_t unit = units[i];
    if (unit < 0x80) {
      const size_t run = NarrowASCII(units.data() + i, n - i, d);
      i += run;
      d += run;
      continue;
    }
    char32_t cp = unit;
    if (IsHighSurrogate(unit) && i + 1 < n && IsLowSurrogate(units[i + 1])) {
      cp = CombineSurrogates(unit, units[i + 1]);
      ++i;
    } else if (IsSurrogate(unit)) {
      cp = kReplacement;
    }
    d += PutUTF8(cp, d);
    ++i;
  }
  out.resize(static_cast<size_t>(d - out.data()));
  return out;
}

void AppendUTF8(std::u16string& out, std::string_view text) {
  const size_t before = out.size();
  out.resize(before + text.size());
  const ptrdiff_t length =
      DecodeUTF8<false>(reinterpret_cast<const uint8_t*>(text.data()), text.size(), out.data() + before);
  out.resize(before + static_cast<size_t>(length));
}

size_t FindInvalidUTF8(std::string_view text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const size_t first = static_cast<size_t>(
      std::find_if(bytes, bytes + text.size(), [](uint8_t c) { return c >= 0x80; }) - bytes);
  if (first == text.size()) return std::string_view::npos;
  std::u16string scratch(text.size() - first, u'\0');
  size_t invalidAt = std::string_view::npos;
  if (DecodeUTF8<true>(bytes + first, text.size() - first, scratch.data(), &invalidAt) == kInvalid)
    return first + invalidAt;
  return std::string_view::npos;
}

CFStringRef CreateStringFromUTF8(std::string_view text) {
  return NewInlineString(text.size(), [text](char16_t* units) {
    return DecodeUTF8<false>(reinterpret_cast<const uint8_t*>(text.data()), text.size(), units);
  });
}

}  // namespace qvcf

CFStringRef CFStringCreateWithBytes(CFAllocatorRef, const UInt8* bytes, CFIndex numBytes, CFStringEncoding encoding,
                                    Boolean isExternalRepresentation) {
  if (numBytes < 0 || (!bytes && numBytes > 0)) return nullptr;
  const qvcf::Kind kind = qvcf::KindOf(encoding);
  if (kind == qvcf::Kind::kNone) return nullptr;
  const qvcf::Framing framing = qvcf::Frame(kind, bytes, static_cast<size_t>(numBytes), isExternalRepresentation);
  return qvcf::NewInlineString(qvcf::MaxUnits(kind, framing.length),
                         [&](char16_t* units) { return qvcf::Decode(kind, framing, units); });
}

CFStringRef CFStringCreateWithCString(CFAllocatorRef alloc, const char* cStr, CFStringEncoding encoding) {
  if (!cStr) return nullptr;
  return CFStringCreateWithBytes(alloc, reinterpret_cast<const UInt8*>(cStr), static_cast<CFIndex>(std::strlen(cStr)),
                                 encoding, false);
}

CFStringRef CFStringCreateFromExternalRepresentation(CFAllocatorRef alloc, CFDataRef data, CFStringEncoding encoding) {
  if (!data) return nullptr;
  return CFStringCreateWithBytes(alloc, CFDataGetBytePtr(data), CFDataGetLength(data), encoding, true);
}

CFDataRef CFStringCreateExternalRepresentation(CFAllocatorRef alloc, CFStringRef theString, CFStringEncoding encoding,
                                               UInt8 lossByte) {
  const std::u16string_view units = qvcf::Characters(theString);
  if (!qvcf::StringObject(theString) || qvcf::KindOf(encoding) == qvcf::Kind::kNone) return nullptr;
  const qvcf::Kind kind = qvcf::KindOf(encoding);
  CFIndex length = 0;
  if (qvcf::Encode(kind, units, lossByte, true, nullptr, 0, &length) != static_cast<CFIndex>(units.size())) {
    return nullptr;
  }
  std::string bytes(static_cast<size_t>(length), '\0');
  qvcf::Encode(kind, units, lossByte, true, reinterpret_cast<uint8_t*>(bytes.data()), length, &length);
  return CFDataCreate(alloc, reinterpret_cast<const UInt8*>(bytes.data()), length);
}

CFIndex CFStringGetBytes(CFStringRef theString, CFRange range, CFStringEncoding encoding, UInt8 lossByte,
                         Boolean isExternalRepresentation, UInt8* buffer, CFIndex maxBufLen, CFIndex* usedBufLen) {
  const std::u16string_view units = qvcf::Characters(theString);
  const CFRange r = qvcf::ClampRange(range, static_cast<CFIndex>(units.size()));
  return qvcf::Encode(qvcf::KindOf(encoding),
                      units.substr(static_cast<size_t>(r.location), static_cast<size_t>(r.length)),
                      lossByte, isExternalRepresentation, buffer, buffer ? std::max<CFIndex>(maxBufLen, 0) : 0,
                      usedBufLen);
}

Boolean CFStringGetCString(CFStringRef theString, char* buffer, CFIndex bufferSize, CFStringEncoding encoding) {
  if (!buffer || bufferSize <= 0) return false;
  const std::u16string_view units = qvcf::Characters(theString);
  CFIndex used = 0;
  const CFIndex converted = qvcf::Encode(qvcf::KindOf(encoding), units, 0, false, reinterpret_cast<uint8_t*>(buffer),
                                         bufferSize - 1, &used);
  if (!qvcf::StringObject(theString) || converted != static_cast<CFIndex>(units.size())) {
    // Too small or not convertible: the caller gets an empty text rather than a cut one.
    buffer[0] = '\0';
    return false;
  }
  buffer[used] = '\0';
  return true;
}

CFIndex CFStringGetMaximumSizeForEncoding(CFIndex length, CFStringEncoding encoding) {
  if (length < 0) return kCFNotFound;
  CFIndex perUnit = 0;
  switch (qvcf::KindOf(encoding)) {
    case qvcf::Kind::kUTF8: perUnit = 3; break;
    case qvcf::Kind::kASCII:
    case qvcf::Kind::kLatin1:
    case qvcf::Kind::kWindowsLatin1:
    case qvcf::Kind::kMacRoman: perUnit = 1; break;
    case qvcf::Kind::kNonLossyASCII: perUnit = 6; break;
    case qvcf::Kind::kUTF16:
    case qvcf::Kind::kUTF16BE:
    case qvcf::Kind::kUTF16LE: perUnit = 2; break;
    case qvcf::Kind::kUTF32:
    case qvcf::Kind::kUTF32BE:
    case qvcf::Kind::kUTF32LE: perUnit = 4; break;
    case qvcf::Kind::kNone: return kCFNotFound;
  }
  if (length > LONG_MAX / perUnit) return kCFNotFound;
  return length * perUnit;
}

CFStringEncoding CFStringGetSystemEncoding() { return kCFStringEncodingUTF8; }

Boolean CFStringIsEncodingAvailable(CFStringEncoding encoding) { return qvcf::KindOf(encoding) != qvcf::Kind::kNone; }
