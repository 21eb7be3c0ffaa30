#include <gtest/gtest.h>
#include <unicode/ucnv.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "CoreFoundation/CFData.h"
#include "support/CFStringTestSupport.h"

using qvtest::Make;
using qvtest::OwnedString;
using qvtest::Text;

namespace {

using Bytes = std::vector<UInt8>;

OwnedString FromBytes(const Bytes& bytes, CFStringEncoding encoding, bool external = false) {
  return OwnedString(
      CFStringCreateWithBytes(nullptr, bytes.data(), static_cast<CFIndex>(bytes.size()), encoding, external));
}

// The whole string in an encoding, or nothing when a character does not convert.
bool ToBytes(CFStringRef s, CFStringEncoding encoding, Bytes& out, bool external = false, UInt8 lossByte = 0) {
  const CFIndex length = CFStringGetLength(s);
  CFIndex needed = 0;
  if (CFStringGetBytes(s, CFRangeMake(0, length), encoding, lossByte, external, nullptr, 0, &needed) != length) {
    return false;
  }
  out.assign(static_cast<size_t>(needed), 0);
  CFIndex used = 0;
  const CFIndex converted =
      CFStringGetBytes(s, CFRangeMake(0, length), encoding, lossByte, external, out.data(), needed, &used);
  return converted == length && used == needed;
}

Bytes B(const std::string& text) { return Bytes(text.begin(), text.end()); }

// "Grüße €" and a character outside the BMP, U+1F600.
const std::string kSample = "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xF0\x9F\x98\x80";

TEST(CFStringEncoding, UTF8RoundTripAndSurrogatePairs) {
  OwnedString s = Make(kSample);
  ASSERT_TRUE(s.get());
  // G r ü ß e space € space and a surrogate pair: 10 UTF-16 units.
  EXPECT_EQ(CFStringGetLength(s), 10);
  EXPECT_EQ(CFStringGetCharacterAtIndex(s, 8), 0xD83D);
  Bytes bytes;
  ASSERT_TRUE(ToBytes(s, kCFStringEncodingUTF8, bytes));
  EXPECT_EQ(bytes, B(kSample));
  char buffer[64];
  ASSERT_TRUE(CFStringGetCString(s, buffer, sizeof buffer, kCFStringEncodingUTF8));
  EXPECT_EQ(std::string(buffer), kSample);
  OwnedString fromCString(CFStringCreateWithCString(nullptr, kSample.c_str(), kCFStringEncodingUTF8));
  EXPECT_TRUE(CFEqual(fromCString, s));
  // A byte-order mark at the front is not part of the text.
  OwnedString withMark = FromBytes(B("\xEF\xBB\xBFok"), kCFStringEncodingUTF8);
  EXPECT_EQ(Text(withMark), "ok");
}

TEST(CFStringEncoding, InvalidUTF8GivesNull) {
  const char* invalid[] = {
      "\xC3",              // cut short
      "a\x80z",            // lone continuation byte
      "\xC0\xAF",          // overlong
      "\xE0\x80\xAF",      // overlong
      "\xED\xA0\x80",      // encoded surrogate
      "\xF4\x90\x80\x80",  // beyond U+10FFFF
      "\xFF",
      "\xF0\x9F\x98",      // cut short
  };
  for (const char* text : invalid) {
    EXPECT_EQ(FromBytes(B(text), kCFStringEncodingUTF8).get(), nullptr) << text;
    EXPECT_EQ(CFStringCreateWithCString(nullptr, text, kCFStringEncodingUTF8), nullptr);
  }
  EXPECT_EQ(CFStringCreateWithCString(nullptr, nullptr, kCFStringEncodingUTF8), nullptr);
  EXPECT_EQ(CFStringCreateWithBytes(nullptr, nullptr, 4, kCFStringEncodingUTF8, false), nullptr);
  EXPECT_EQ(CFStringCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>("x"), -1, kCFStringEncodingUTF8, false),
            nullptr);
  OwnedString empty(CFStringCreateWithBytes(nullptr, nullptr, 0, kCFStringEncodingUTF8, false));
  ASSERT_TRUE(empty.get());
  EXPECT_EQ(CFStringGetLength(empty), 0);
}

TEST(CFStringEncoding, LenientUTF8ReplacesEachIllFormedPart) {
  struct Case {
    std::string input;
    std::u16string units;
  };
  const Case cases[] = {
      {"plain", u"plain"},
      {"a\x80z", u"a\uFFFDz"},
      {"\xC3", u"\uFFFD"},
      {"\xE2\x82", u"\uFFFD"},                     // one maximal subpart
      {"\xE2\x82x", u"\uFFFDx"},
      {"\xC0\xAF", u"\uFFFD\uFFFD"},               // never-valid bytes one by one
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {"\xF0\x9F\x98", u"\uFFFD"},
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {std::string("nul\0in", 6), std::u16string(u"nul\0in", 6)},
  };
  for (const Case& c : cases) {
    OwnedString s(qvcf::CreateStringFromUTF8(c.input));
    EXPECT_EQ(std::u16string(qvcf::Characters(s)), c.units) << c.input;
  }
  // Long ASCII runs with a non-ASCII character at every position around the fast paths' blocks.
  for (size_t at = 0; at < 40; ++at) {
    std::string text(40, 'x');
    text.insert(at, "\xC3\xA9");
    OwnedString s(qvcf::CreateStringFromUTF8(text));
    ASSERT_EQ(CFStringGetLength(s), 41);
    EXPECT_EQ(CFStringGetCharacterAtIndex(s, static_cast<CFIndex>(at)), 0xE9);
    EXPECT_EQ(qvcf::UTF8(s), text);
  }
}

TEST(CFStringEncoding, LongTextsOfWideCharacters) {
  // Three bytes for every unit: the text ends up far shorter than its byte count.
  std::string japanese;
  for (int i = 0; i < 300; ++i) japanese += "\xE6\x97\xA5";
  OwnedString lenient(qvcf::CreateStringFromUTF8(japanese));
  EXPECT_EQ(CFStringGetLength(lenient), 300);
  EXPECT_EQ(qvcf::UTF8(lenient), japanese);
  OwnedString strict = Make(japanese);
  EXPECT_TRUE(CFEqual(strict, lenient));
  EXPECT_EQ(CFHash(strict), CFHash(lenient));
  EXPECT_EQ(Make(japanese + "\xFF").get(), nullptr);
}

TEST(CFStringEncoding, UTF8OfLoneSurrogates) {
  const UniChar units[] = {'a', 0xD800, 'b', 0xDC00};
  OwnedString s(CFStringCreateWithCharacters(nullptr, units, 4));
  EXPECT_EQ(qvcf::UTF8(s), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
  EXPECT_EQ(qvcf::UTF8(nullptr), "");
  Bytes bytes;
  EXPECT_FALSE(ToBytes(s, kCFStringEncodingUTF8, bytes));
  ASSERT_TRUE(ToBytes(s, kCFStringEncodingUTF8, bytes, false, '?'));
  EXPECT_EQ(bytes, B("a?b?"));
}

TEST(CFStringEncoding, ASCII) {
  OwnedString s = FromBytes(B("plain text"), kCFStringEncodingASCII);
  EXPECT_EQ(Text(s), "plain text");
  EXPECT_EQ(FromBytes(B("caf\xE9"), kCFStringEncodingASCII).get(), nullptr);
  OwnedString accented = Make("caf\xC3\xA9");
  char buffer[16];
  EXPECT_FALSE(CFStringGetCString(accented, buffer, sizeof buffer, kCFStringEncodingASCII));
  EXPECT_EQ(buffer[0], '\0');
  // Without a loss byte the conversion stops at the character that has no form.
  UInt8 out[16];
  CFIndex used = 0;
  EXPECT_EQ(CFStringGetBytes(accented, CFRangeMake(0, 4), kCFStringEncodingASCII, 0, false, out, 16, &used), 3);
  EXPECT_EQ(used, 3);
  EXPECT_EQ(CFStringGetBytes(accented, CFRangeMake(0, 4), kCFStringEncodingASCII, '?', false, out, 16, &used), 4);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), used), "caf?");
}

TEST(CFStringEncoding, Latin1AndWindowsLatin1) {
  Bytes all;
  for (int b = 1; b < 256; ++b) all.push_back(static_cast<UInt8>(b));
  OwnedString latin1 = FromBytes(all, kCFStringEncodingISOLatin1);
  ASSERT_EQ(CFStringGetLength(latin1), 255);
  for (CFIndex i = 0; i < 255; ++i) EXPECT_EQ(CFStringGetCharacterAtIndex(latin1, i), i + 1);
  Bytes back;
  ASSERT_TRUE(ToBytes(latin1, kCFStringEncodingISOLatin1, back));
  EXPECT_EQ(back, all);

  OwnedString windows = FromBytes(all, kCFStringEncodingWindowsLatin1);
  ASSERT_EQ(CFStringGetLength(windows), 255);
  EXPECT_EQ(CFStringGetCharacterAtIndex(windows, 0x80 - 1), 0x20AC);  // euro sign
  EXPECT_EQ(CFStringGetCharacterAtIndex(windows, 0x93 - 1), 0x201C);
  EXPECT_EQ(CFStringGetCharacterAtIndex(windows, 0xE9 - 1), 0xE9);
  ASSERT_TRUE(ToBytes(windows, kCFStringEncodingWindowsLatin1, back));
  EXPECT_EQ(back, all);

  OwnedString euro = Make("\xE2\x82\xAC");
  EXPECT_FALSE(ToBytes(euro, kCFStringEncodingISOLatin1, back));
  ASSERT_TRUE(ToBytes(euro, kCFStringEncodingWindowsLatin1, back));
  EXPECT_EQ(back, Bytes{0x80});
}

// Checks a table against ICU's converter of the same encoding.
void ExpectSameAsICU(CFStringEncoding encoding, const char* converterName, const std::vector<int>& skip = {}) {
  UErrorCode error = U_ZERO_ERROR;
  UConverter* converter = ucnv_open(converterName, &error);
  if (U_FAILURE(error)) GTEST_SKIP() << "ICU has no converter " << converterName;
  for (int b = 0x80; b < 0x100; ++b) {
    if (std::find(skip.begin(), skip.end(), b) != skip.end()) continue;
    const char byte = static_cast<char>(b);
    UChar units[4];
    error = U_ZERO_ERROR;
    const int32_t length = ucnv_toUChars(converter, units, 4, &byte, 1, &error);
    ASSERT_TRUE(U_SUCCESS(error));
    ASSERT_EQ(length, 1) << std::hex << b;
    OwnedString s = FromBytes(Bytes{static_cast<UInt8>(b)}, encoding);
    ASSERT_TRUE(s.get());
    EXPECT_EQ(CFStringGetCharacterAtIndex(s, 0), units[0]) << std::hex << "byte 0x" << b;
  }
  ucnv_close(converter);
}

TEST(CFStringEncoding, MacRomanMatchesICU) { ExpectSameAsICU(kCFStringEncodingMacRoman, "macintosh"); }

TEST(CFStringEncoding, WindowsLatin1MatchesICU) {
  // ICU leaves the five unassigned bytes to its own fallback; both keep them as C1 controls or similar.
  ExpectSameAsICU(kCFStringEncodingWindowsLatin1, "windows-1252", {0x81, 0x8D, 0x8F, 0x90, 0x9D});
}

TEST(CFStringEncoding, MacRomanHighCharacters) {
  struct Case {
    UInt8 byte;
    UniChar unit;
  };
  const Case cases[] = {{0x80, 0x00C4}, {0x8E, 0x00E9}, {0xA5, 0x2022}, {0xAA, 0x2122}, {0xCA, 0x00A0},
                        {0xD2, 0x201C}, {0xDB, 0x20AC}, {0xDE, 0xFB01}, {0xF0, 0xF8FF}, {0xFF, 0x02C7}};
  for (const Case& c : cases) {
    OwnedString s = FromBytes(Bytes{'<', c.byte, '>'}, kCFStringEncodingMacRoman);
    ASSERT_EQ(CFStringGetLength(s), 3);
    EXPECT_EQ(CFStringGetCharacterAtIndex(s, 1), c.unit) << std::hex << int(c.byte);
    Bytes back;
    ASSERT_TRUE(ToBytes(s, kCFStringEncodingMacRoman, back));
    EXPECT_EQ(back, (Bytes{'<', c.byte, '>'}));
  }
  Bytes all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<UInt8>(b));
  OwnedString every = FromBytes(all, kCFStringEncodingMacRoman);
  Bytes back;
  ASSERT_TRUE(ToBytes(every, kCFStringEncodingMacRoman, back));
  EXPECT_EQ(back, all);
  // Characters Mac Roman does not have.
  OwnedString cyrillic = Make("\xD0\x96");
  EXPECT_FALSE(ToBytes(cyrillic, kCFStringEncodingMacRoman, back));
  EXPECT_EQ(qvtest::Owned<CFDataRef>(
                CFStringCreateExternalRepresentation(nullptr, cyrillic, kCFStringEncodingMacRoman, 0))
                .get(),
            nullptr);
}

TEST(CFStringEncoding, UTF16Variants) {
  OwnedString s = Make("A\xE2\x82\xAC\xF0\x9F\x98\x80");  // A, euro, U+1F600: four units
  ASSERT_EQ(CFStringGetLength(s), 4);
  Bytes be, le, host, external;
  ASSERT_TRUE(ToBytes(s, kCFStringEncodingUTF16BE, be));
  EXPECT_EQ(be, (Bytes{0x00, 0x41, 0x20, 0xAC, 0xD8, 0x3D, 0xDE, 0x00}));
  ASSERT_TRUE(ToBytes(s, kCFStringEncodingUTF16LE, le));
  EXPECT_EQ(le, (Bytes{0x41, 0x00, 0xAC, 0x20, 0x3D, 0xD8, 0x00, 0xDE}));
  ASSERT_TRUE(ToBytes(s, kCFStringEncodingUTF16, host));
  EXPECT_EQ(host, le);  // the host's order, no mark
  ASSERT_TRUE(ToBytes(s, kCFStringEncodingUTF16, external, true));
  ASSERT_EQ(external.size(), 10u);
  EXPECT_EQ(external[0], 0xFF);  // the mark, in the host's order
  EXPECT_EQ(external[1], 0xFE);

  EXPECT_TRUE(CFEqual(FromBytes(be, kCFStringEncodingUTF16BE), s));
  EXPECT_TRUE(CFEqual(FromBytes(le, kCFStringEncodingUTF16LE), s));
  EXPECT_TRUE(CFEqual(FromBytes(host, kCFStringEncodingUTF16), s));
  EXPECT_TRUE(CFEqual(FromBytes(external, kCFStringEncodingUTF16, true), s));
  // A mark of either order is honoured.
  Bytes markedBE = be;
  markedBE.insert(markedBE.begin(), {0xFE, 0xFF});
  EXPECT_TRUE(CFEqual(FromBytes(markedBE, kCFStringEncodingUTF16, true), s));
  EXPECT_TRUE(CFEqual(FromBytes(markedBE, kCFStringEncodingUTF16, false), s));
  // An external representation without a mark is big-endian.
  EXPECT_TRUE(CFEqual(FromBytes(be, kCFStringEncodingUTF16, true), s));
  // An odd number of bytes is no UTF-16.
  EXPECT_EQ(FromBytes(Bytes{0x41, 0x00, 0x42}, kCFStringEncodingUTF16LE).get(), nullptr);

  qvtest::Owned<CFDataRef> data(CFStringCreateExternalRepresentation(nullptr, s, kCFStringEncodingUTF16, 0));
  ASSERT_TRUE(data.get());
  EXPECT_EQ(CFDataGetLength(data), 10);
  OwnedString read(CFStringCreateFromExternalRepresentation(nullptr, data, kCFStringEncodingUTF16));
  EXPECT_TRUE(CFEqual(read, s));
}

TEST(CFStringEncoding, UTF32Variants) {
  OwnedString s = Make("A\xF0\x9F\x98\x80");
  Bytes be, le, external;
  ASSERT_TRUE(ToBytes(s, kCFStringEncodingUTF32BE, be));
  EXPECT_EQ(be, (Bytes{0, 0, 0, 0x41, 0, 0x01, 0xF6, 0x00}));
  ASSERT_TRUE(ToBytes(s, kCFStringEncodingUTF32LE, le));
  EXPECT_EQ(le, (Bytes{0x41, 0, 0, 0, 0x00, 0xF6, 0x01, 0}));
  ASSERT_TRUE(ToBytes(s, kCFStringEncodingUTF32, external, true));
  EXPECT_EQ(external.size(), 12u);
  EXPECT_TRUE(CFEqual(FromBytes(be, kCFStringEncodingUTF32BE), s));
  EXPECT_TRUE(CFEqual(FromBytes(le, kCFStringEncodingUTF32LE), s));
  EXPECT_TRUE(CFEqual(FromBytes(external, kCFStringEncodingUTF32, true), s));
  EXPECT_EQ(FromBytes(Bytes{0, 0, 0xD8, 0}, kCFStringEncodingUTF32LE).get(), nullptr);        // a surrogate
  EXPECT_EQ(FromBytes(Bytes{0, 0, 0x11, 0}, kCFStringEncodingUTF32LE).get(), nullptr);        // past U+10FFFF
  EXPECT_EQ(FromBytes(Bytes{0x41, 0, 0}, kCFStringEncodingUTF32LE).get(), nullptr);           // cut short
}

TEST(CFStringEncoding, NonLossyASCII) {
  OwnedString s = Make("a\\b \xC3\xA9\xE2\x82\xAC");
  Bytes bytes;
  ASSERT_TRUE(ToBytes(s, kCFStringEncodingNonLossyASCII, bytes));
  EXPECT_EQ(bytes, B("a\\\\b \\351\\u20ac"));
  EXPECT_TRUE(CFEqual(FromBytes(bytes, kCFStringEncodingNonLossyASCII), s));
  EXPECT_EQ(Text(FromBytes(B("\\351t\\u00E9"), kCFStringEncodingNonLossyASCII)), "\xC3\xA9t\xC3\xA9");
  EXPECT_EQ(FromBytes(B("bad \\q escape"), kCFStringEncodingNonLossyASCII).get(), nullptr);
  EXPECT_EQ(FromBytes(B("caf\xE9"), kCFStringEncodingNonLossyASCII).get(), nullptr);
}

TEST(CFStringEncoding, ExternalRepresentationFailsOnUnconvertibleCharacter) {
  OwnedString s = Make("caf\xC3\xA9 \xE2\x82\xAC");
  qvtest::Owned<CFDataRef> ascii(CFStringCreateExternalRepresentation(nullptr, s, kCFStringEncodingASCII, 0));
  EXPECT_EQ(ascii.get(), nullptr);
  qvtest::Owned<CFDataRef> lossy(CFStringCreateExternalRepresentation(nullptr, s, kCFStringEncodingASCII, '?'));
  ASSERT_TRUE(lossy.get());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(CFDataGetBytePtr(lossy)), CFDataGetLength(lossy)), "caf? ?");
  qvtest::Owned<CFDataRef> latin(CFStringCreateExternalRepresentation(nullptr, s, kCFStringEncodingISOLatin1, 0));
  EXPECT_EQ(latin.get(), nullptr);
  qvtest::Owned<CFDataRef> utf8(CFStringCreateExternalRepresentation(nullptr, s, kCFStringEncodingUTF8, 0));
  ASSERT_TRUE(utf8.get());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(CFDataGetBytePtr(utf8)), CFDataGetLength(utf8)),
            "caf\xC3\xA9 \xE2\x82\xAC");  // no mark for UTF-8
  OwnedString read(CFStringCreateFromExternalRepresentation(nullptr, utf8, kCFStringEncodingUTF8));
  EXPECT_TRUE(CFEqual(read, s));
}

TEST(CFStringEncoding, GetCStringNeedsRoomForTheTerminator) {
  OwnedString s = Make("abc\xC3\xA9");  // five UTF-8 bytes
  char buffer[8];
  EXPECT_FALSE(CFStringGetCString(s, buffer, 5, kCFStringEncodingUTF8));
  EXPECT_EQ(buffer[0], '\0');
  EXPECT_TRUE(CFStringGetCString(s, buffer, 6, kCFStringEncodingUTF8));
  EXPECT_STREQ(buffer, "abc\xC3\xA9");
  EXPECT_FALSE(CFStringGetCString(s, buffer, 0, kCFStringEncodingUTF8));
  EXPECT_FALSE(CFStringGetCString(nullptr, buffer, 8, kCFStringEncodingUTF8));
  // A character is never split: a buffer with room for part of it stops before it.
  UInt8 out[4];
  CFIndex used = 0;
  EXPECT_EQ(CFStringGetBytes(s, CFRangeMake(0, 4), kCFStringEncodingUTF8, 0, false, out, 4, &used), 3);
  EXPECT_EQ(used, 3);
  EXPECT_EQ(CFStringGetBytes(s, CFRangeMake(1, 2), kCFStringEncodingUTF8, 0, false, out, 4, &used), 2);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), used), "bc");
}

TEST(CFStringEncoding, MaximumSizes) {
  EXPECT_EQ(CFStringGetMaximumSizeForEncoding(10, kCFStringEncodingUTF8), 30);
  EXPECT_EQ(CFStringGetMaximumSizeForEncoding(10, kCFStringEncodingUTF16), 20);
  EXPECT_EQ(CFStringGetMaximumSizeForEncoding(10, kCFStringEncodingUTF16BE), 20);
  EXPECT_EQ(CFStringGetMaximumSizeForEncoding(10, kCFStringEncodingUTF32), 40);
  EXPECT_EQ(CFStringGetMaximumSizeForEncoding(10, kCFStringEncodingMacRoman), 10);
  EXPECT_EQ(CFStringGetMaximumSizeForEncoding(10, kCFStringEncodingASCII), 10);
  EXPECT_EQ(CFStringGetMaximumSizeForEncoding(10, kCFStringEncodingInvalidId), kCFNotFound);
  // The UTF-8 bound always suffices.
  OwnedString s = Make(kSample);
  const CFIndex bound = CFStringGetMaximumSizeForEncoding(CFStringGetLength(s), kCFStringEncodingUTF8) + 1;
  std::vector<char> buffer(static_cast<size_t>(bound));
  EXPECT_TRUE(CFStringGetCString(s, buffer.data(), bound, kCFStringEncodingUTF8));
}

TEST(CFStringEncoding, SystemEncodingAndAvailability) {
  EXPECT_EQ(CFStringGetSystemEncoding(), kCFStringEncodingUTF8);
  for (CFStringEncoding e : {kCFStringEncodingUTF8, kCFStringEncodingASCII, kCFStringEncodingMacRoman,
                             kCFStringEncodingISOLatin1, kCFStringEncodingWindowsLatin1, kCFStringEncodingUTF16,
                             kCFStringEncodingUTF16BE, kCFStringEncodingUTF16LE, kCFStringEncodingUTF32,
                             kCFStringEncodingUTF32BE, kCFStringEncodingUTF32LE, kCFStringEncodingNonLossyASCII}) {
    EXPECT_TRUE(CFStringIsEncodingAvailable(e)) << std::hex << e;
  }
  EXPECT_FALSE(CFStringIsEncodingAvailable(kCFStringEncodingInvalidId));
  EXPECT_EQ(FromBytes(B("x"), kCFStringEncodingInvalidId).get(), nullptr);
}

TEST(CFStringEncoding, AllEncodingsRoundTripWhatTheyCanHold) {
  const std::string texts[] = {"", "plain", "caf\xC3\xA9", kSample};
  for (CFStringEncoding e : {kCFStringEncodingUTF8, kCFStringEncodingUTF16, kCFStringEncodingUTF16BE,
                             kCFStringEncodingUTF16LE, kCFStringEncodingUTF32, kCFStringEncodingUTF32BE,
                             kCFStringEncodingUTF32LE, kCFStringEncodingNonLossyASCII, kCFStringEncodingMacRoman,
                             kCFStringEncodingISOLatin1, kCFStringEncodingWindowsLatin1, kCFStringEncodingASCII}) {
    for (const std::string& text : texts) {
      OwnedString s = Make(text);
      for (bool external : {false, true}) {
        Bytes bytes;
        if (!ToBytes(s, e, bytes, external)) continue;
        OwnedString back = FromBytes(bytes, e, external);
        EXPECT_TRUE(CFEqual(back, s)) << std::hex << e << " " << text;
      }
    }
  }
}

}  // namespace
