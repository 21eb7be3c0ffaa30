#include "XCAF/XHTMLEntities.h"

#include <gtest/gtest.h>

#include <string>

#include "CFMethods/CFContainer.h"
#include "CoreFoundation/CFQt.h"

namespace {

std::string UTF8(CFStringRef owned) {
  CFCS holder(owned);
  return QStringFromCFString(holder.Get()).toStdString();
}

CFCS Text(const char* utf8) { return CFCS(CFStringCreateWithQString(QString::fromUtf8(utf8))); }

struct Case {
  const char* in;
  const char* out;
};

TEST(XHTMLEntitiesTest, EncodesNamedCharactersFromTheThreshold) {
  EXPECT_EQ(UTF8(XHTMLEntities::CreateEncoded(Text("<é>").Get())), "&lt;&eacute;&gt;");
  EXPECT_EQ(UTF8(XHTMLEntities::CreateEncodedNonASCII(Text("<é>").Get())), "<&eacute;>");
  // No name, never encoded; a character beyond the 16-bit range stays whole.
  EXPECT_EQ(UTF8(XHTMLEntities::CreateEncoded(Text("\u0100 \U0001F600&").Get())), "\u0100 \U0001F600&amp;");
  EXPECT_EQ(UTF8(XHTMLEntities::CreateEncodedFrom(Text("\"€").Get(), 8364)), "\"&euro;");
}

TEST(XHTMLEntitiesTest, DecodesNamedAndNumericReferences) {
  const Case cases[] = {
      {"&amp;&#65;&#x42;&bogus;&AMP;", "&AB&bogus;&AMP;"},
      {"&euro;&Alpha;&thetasym;&yuml;", "€Α\u03D1ÿ"},
      {"a &&lt; b", "a &< b"},
      {"&lt &#65 &#; &#x; &; &#12a; & x;", "&lt &#65 &#; &#x; &; &#12a; & x;"},
      // Whole characters above U+FFFF, never cut to 16 bits.
      {"&#128512;&#x1F600;&#X1f600;", "\U0001F600\U0001F600\U0001F600"},
      {"&#x10FFFF;", "\U0010FFFF"},
      // Numbers that are no Unicode character stay as written.
      {"&#x110000;&#xD800;&#57343;&#99999999999999999999999;", "&#x110000;&#xD800;&#57343;&#99999999999999999999999;"},
  };
  for (const Case& c : cases) EXPECT_EQ(UTF8(XHTMLEntities::CreateDecoded(Text(c.in).Get())), c.out) << c.in;
}

// Every named character survives a round trip, and exactly the 252 of HTML 4.01 have names.
TEST(XHTMLEntitiesTest, EncodingAndDecodingAgreeOnEveryCharacter) {
  int named = 0;
  for (UniChar c = 1; c != 0; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    CFCS character(CFStringCreateWithCharacters(nullptr, &c, 1));
    CFCS encoded(XHTMLEntities::CreateEncoded(character.Get()));
    if (CFStringGetLength(encoded.Get()) == 1) continue;
    ++named;
    CFCS decoded(XHTMLEntities::CreateDecoded(encoded.Get()));
    ASSERT_EQ(CFStringCompare(decoded.Get(), character.Get(), 0), kCFCompareEqualTo) << "U+" << std::hex << c;
  }
  EXPECT_EQ(named, 252);
}

}  // namespace
