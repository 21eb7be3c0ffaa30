#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "CoreFoundation/CoreFoundation.h"
#include "support/CFTestSupport.h"

using cftest::Document;
using cftest::Parse;
using cftest::Ref;
using cftest::Str;
using cftest::UTF8;

namespace {

CFTypeRef Value(CFDictionaryRef dictionary, const char* key) {
  Ref name(Str(key));
  return CFDictionaryGetValue(dictionary, name.get());
}

SInt64 IntegerOf(CFTypeRef number) {
  SInt64 value = 0;
  EXPECT_FALSE(CFNumberIsFloatType(static_cast<CFNumberRef>(number)));
  CFNumberGetValue(static_cast<CFNumberRef>(number), kCFNumberSInt64Type, &value);
  return value;
}

double RealOf(CFTypeRef number) {
  double value = 0;
  EXPECT_TRUE(CFNumberIsFloatType(static_cast<CFNumberRef>(number)));
  CFNumberGetValue(static_cast<CFNumberRef>(number), kCFNumberFloat64Type, &value);
  return value;
}

TEST(CFPropertyListReader, ReadsEveryKindOfValue) {
  Ref plist(Parse(Document(R"(<dict>
	<key>name</key>
	<string>Fish &amp; Chips &lt;3 &#x1F600;</string>
	<key>count</key>
	<integer>-42</integer>
	<key>mask</key>
	<integer>0xFF</integer>
	<key>ratio</key>
	<real>0.25</real>
	<key>on</key>
	<true/>
	<key>off</key>
	<false/>
	<key>when</key>
	<date>2001-01-02T00:00:01Z</date>
	<key>bytes</key>
	<data>
	AAEC
	/w==
	</data>
	<key>list</key>
	<array>
		<string>a</string>
		<dict/>
		<array/>
	</array>
</dict>
)")));
  ASSERT_TRUE(plist);
  ASSERT_EQ(CFGetTypeID(plist.get()), CFDictionaryGetTypeID());
  auto dict = plist.as<CFDictionaryRef>();
  EXPECT_EQ(CFDictionaryGetCount(dict), 9);
  EXPECT_EQ(UTF8(static_cast<CFStringRef>(Value(dict, "name"))), "Fish & Chips <3 \xF0\x9F\x98\x80");
  EXPECT_EQ(IntegerOf(Value(dict, "count")), -42);
  EXPECT_EQ(IntegerOf(Value(dict, "mask")), 255);
  EXPECT_EQ(RealOf(Value(dict, "ratio")), 0.25);
  EXPECT_EQ(Value(dict, "on"), kCFBooleanTrue);
  EXPECT_EQ(Value(dict, "off"), kCFBooleanFalse);
  EXPECT_EQ(CFDateGetAbsoluteTime(static_cast<CFDateRef>(Value(dict, "when"))), 86401.0);
  auto data = static_cast<CFDataRef>(Value(dict, "bytes"));
  ASSERT_EQ(CFDataGetLength(data), 4);
  EXPECT_EQ(std::memcmp(CFDataGetBytePtr(data), "\x00\x01\x02\xFF", 4), 0);
  auto list = static_cast<CFArrayRef>(Value(dict, "list"));
  ASSERT_EQ(CFArrayGetCount(list), 3);
  EXPECT_EQ(CFGetTypeID(CFArrayGetValueAtIndex(list, 1)), CFDictionaryGetTypeID());
  EXPECT_EQ(CFGetTypeID(CFArrayGetValueAtIndex(list, 2)), CFArrayGetTypeID());
}

TEST(CFPropertyListReader, AcceptsABareRootValue) {
  Ref string(Parse("<string>plain</string>"));
  ASSERT_TRUE(string);
  EXPECT_EQ(UTF8(string.as<CFStringRef>()), "plain");
  Ref array(Parse("<?xml version=\"1.0\"?>\n<array><integer>1</integer></array>\n"));
  ASSERT_TRUE(array);
  EXPECT_EQ(CFArrayGetCount(array.as<CFArrayRef>()), 1);
}

TEST(CFPropertyListReader, KeepsTheTextOfStringsExactly) {
  struct Case {
    const char* xml;
    const char* text;
  } cases[] = {
      {"<string>  </string>", "  "},
      {"<string></string>", ""},
      {"<string/>", ""},
      {"<string>a\r\nb</string>", "a\nb"},
      {"<string>&#13;&#x9;</string>", "\r\t"},
      {"<string><![CDATA[<b>&amp;</b>]]></string>", "<b>&amp;</b>"},
      {"<string>a<!-- note -->b</string>", "ab"},
      {"<string>&quot;&apos;</string>", "\"'"},
      {"<string>caf\xC3\xA9 \xF0\x9F\x98\x80&#xFFFD;&#x10FFFF;</string>",
       "caf\xC3\xA9 \xF0\x9F\x98\x80\xEF\xBF\xBD\xF4\x8F\xBF\xBF"},
  };
  for (const Case& c : cases) {
    Ref string(Parse(Document(c.xml)));
    ASSERT_TRUE(string) << c.xml;
    EXPECT_EQ(UTF8(string.as<CFStringRef>()), c.text) << c.xml;
  }
}

TEST(CFPropertyListReader, ReadsIntegersAtTheLimits) {
  struct Case {
    const char* text;
    SInt64 value;
  } cases[] = {
      {"9223372036854775807", std::numeric_limits<SInt64>::max()},
      {"-9223372036854775808", std::numeric_limits<SInt64>::min()},
      {"0x7fffffffffffffff", std::numeric_limits<SInt64>::max()},
      {"-0x10", -16},
      {"+5", 5},
      {" 7\n", 7},
      {"007", 7},
  };
  for (const Case& c : cases) {
    Ref number(Parse(std::string("<integer>") + c.text + "</integer>"));
    ASSERT_TRUE(number) << c.text;
    EXPECT_EQ(IntegerOf(number.get()), c.value) << c.text;
  }
}

TEST(CFPropertyListReader, ReadsRealsIncludingTheSpecialValues) {
  Ref nan(Parse("<real>nan</real>"));
  ASSERT_TRUE(nan);
  EXPECT_TRUE(std::isnan(RealOf(nan.get())));
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"inf", std::numeric_limits<double>::infinity()},
      {"-inf", -std::numeric_limits<double>::infinity()},
      {"1e400", std::numeric_limits<double>::infinity()},
      {"-1.5E3", -1500.0},
      {"1", 1.0},
      {"+.5", 0.5},
  };
  for (const Case& c : cases) {
    Ref number(Parse(std::string("<real>") + c.text + "</real>"));
    ASSERT_TRUE(number) << c.text;
    EXPECT_EQ(RealOf(number.get()), c.value) << c.text;
  }
}

// Other writers give dates a fraction of a second; it is kept when read (and written back in
// whole seconds).
TEST(CFPropertyListReader, ReadsDatesWithAFractionOfASecond) {
  const struct {
    const char* text;
    CFAbsoluteTime at;
  } cases[] = {
      {"2024-03-01T12:00:00.5Z", 730987200.5},
      {"2001-01-01T00:00:00.123456789Z", 0.123456789},
      {"2000-12-31T23:59:59.25Z", -0.75},
      {"2001-01-01T00:00:01.000Z", 1.0},
  };
  for (const auto& c : cases) {
    Ref date(Parse(Document(std::string("<date>") + c.text + "</date>")));
    ASSERT_TRUE(date) << c.text;
    EXPECT_NEAR(CFDateGetAbsoluteTime(date.as<CFDateRef>()), c.at, 1e-7) << c.text;
  }
}

TEST(CFPropertyListReader, LaterDuplicateKeyWins) {
  Ref plist(Parse("<dict><key>k</key><integer>1</integer><key>k</key><integer>2</integer></dict>"));
  ASSERT_TRUE(plist);
  EXPECT_EQ(CFDictionaryGetCount(plist.as<CFDictionaryRef>()), 1);
  EXPECT_EQ(IntegerOf(Value(plist.as<CFDictionaryRef>(), "k")), 2);
}

TEST(CFPropertyListReader, ReadsUTF16Documents) {
  std::string utf16 = "\xFF\xFE";  // little-endian byte-order mark
  for (UniChar unit : std::u16string(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><plist><string>\u00e9t\u00e9</string></plist>")) {
    utf16.push_back(char(unit & 0xFF));
    utf16.push_back(char(unit >> 8));
  }
  Ref plist(Parse(utf16));
  ASSERT_TRUE(plist);
  EXPECT_EQ(UTF8(plist.as<CFStringRef>()), "\xC3\xA9t\xC3\xA9");
}

TEST(CFPropertyListReader, MutabilityOptionsDecideWhatCanChange) {
  const std::string xml = "<array><string>s</string><data>AA==</data></array>";
  Ref five(Str("5"));
  const UInt8 byte = 1;
  struct Case {
    CFOptionFlags option;
    CFIndex stringLength;
  } cases[] = {
      {kCFPropertyListImmutable, 1},
      {kCFPropertyListMutableContainers, 1},
      {kCFPropertyListMutableContainersAndLeaves, 2},
  };
  for (const Case& c : cases) {
    Ref plist(Parse(xml, c.option));
    ASSERT_TRUE(plist);
    auto array = static_cast<CFMutableArrayRef>(const_cast<void*>(plist.get()));
    auto string = static_cast<CFMutableStringRef>(const_cast<void*>(CFArrayGetValueAtIndex(array, 0)));
    CFStringAppend(string, five.as<CFStringRef>());
    EXPECT_EQ(CFStringGetLength(string), c.stringLength) << c.option;
    if (c.option == kCFPropertyListImmutable) continue;
    CFArrayAppendValue(array, five.get());
    EXPECT_EQ(CFArrayGetCount(array), 3) << c.option;
    if (c.option != kCFPropertyListMutableContainersAndLeaves) continue;
    auto data = static_cast<CFMutableDataRef>(const_cast<void*>(CFArrayGetValueAtIndex(array, 1)));
    CFDataAppendBytes(data, &byte, 1);
    EXPECT_EQ(CFDataGetLength(data), 2);
  }
  Ref dict(Parse("<dict/>", kCFPropertyListMutableContainers));
  CFDictionarySetValue(static_cast<CFMutableDictionaryRef>(const_cast<void*>(dict.get())), five.get(), five.get());
  EXPECT_EQ(CFDictionaryGetCount(dict.as<CFDictionaryRef>()), 1);
}

TEST(CFPropertyListReader, RefusesMalformedDocumentsWithAMessage) {
  std::string deep;
  for (int i = 0; i < 600; ++i) deep += "<array>";
  for (int i = 0; i < 600; ++i) deep += "</array>";
  const std::string cases[] = {
      "",
      "   \n",
      "<?xml version=\"1.0\"?>",
      "<plist version=\"1.0\"><dict><key>a</key><string>b</str",
      "<plist><array><string>x</string></plist>",
      "<plist></plist>",
      "<plist><true/><false/></plist>",
      "<plist>text<true/></plist>",
      "<foo/>",
      "<plist><foo/></plist>",
      "<array><integer>1</integer><bogus/></array>",
      "<array>loose text</array>",
      "<integer>abc</integer>",
      "<integer>1.5</integer>",
      "<integer></integer>",
      "<integer>--1</integer>",
      "<integer>0x</integer>",
      "<integer>9223372036854775808</integer>",
      "<integer>-9223372036854775809</integer>",
      "<integer>0xFFFFFFFFFFFFFFFF</integer>",
      "<integer>18446744073709551616</integer>",
      "<real>1.2.3</real>",
      "<real></real>",
      "<real>1e</real>",
      "<real>0x10</real>",
      "<dict><key>a</key></dict>",
      "<dict><string>a</string><string>b</string></dict>",
      "<dict><key>a</key><key>b</key></dict>",
      "<dict>junk<key>a</key><true/></dict>",
      "<dict><key>a<b/></key><true/></dict>",
      "<key>a</key>",
      "<data>AA=A</data>",
      "<data>A</data>",
      "<data>AAA*</data>",
      "<data>AA==AA==</data>",
      "<date>2020-02-30T00:00:00Z</date>",
      "<date>2020-01-01 00:00:00Z</date>",
      "<date>2020-01-01T24:00:00Z</date>",
      "<date>2020-01-01T00:00:00</date>",
      "<date>2020-01-01T00:00:00.Z</date>",
      "<date>2020-01-01T00:00:00,5Z</date>",
      "<date>2020-01-01T00:00:00.5</date>",
      "<date>2020-01-01T00:00:00.5e1Z</date>",
      "<date>2020-01-01T00:00:00.-5Z</date>",
      "<date>2020-01-01T00:00:00Z5</date>",
      "<true>yes</true>",
      "<string><b>bold</b></string>",
      "<array/><array/>",
      deep,
  };
  for (const std::string& xml : cases) {
    std::string error;
    Ref plist(Parse(xml, kCFPropertyListImmutable, &error));
    EXPECT_FALSE(plist) << xml;
    EXPECT_EQ(error.rfind("Malformed property list", 0), 0u) << xml << " gave: " << error;
  }
}

TEST(CFPropertyListReader, SaysWhereTheDocumentIsWrong) {
  std::string error;
  Ref semantic(Parse("<plist>\n<array>\n<integer>x</integer>\n</array>\n</plist>", kCFPropertyListImmutable, &error));
  EXPECT_NE(error.find("line 3 (byte 16)"), std::string::npos) << error;
  EXPECT_NE(error.find("<integer>"), std::string::npos) << error;
  Ref syntax(Parse("<plist>\n<array>\n</plist>", kCFPropertyListImmutable, &error));
  EXPECT_NE(error.find("line 3"), std::string::npos) << error;
}

// Read leniently, two different invalid keys would both become U+FFFD and one would be lost
// at the next write: a document that is not UTF-8 is refused, and says where.
TEST(CFPropertyListReader, RefusesTextThatIsNotUTF8AndSaysWhere) {
  const struct {
    std::string body;
    std::string bad;  // the document is wrong at its first byte
  } cases[] = {
      {"<dict><key>\xFF\xFE</key><true/><key>\xFE\xFF</key><false/></dict>", "\xFF"},
      {"<string>a\x80</string>", "\x80"},
      {"<string>\xC0\xAF</string>", "\xC0"},           // overlong
      {"<string>\xED\xA0\x80</string>", "\xED"},       // a surrogate
      {"<string>\xF4\x90\x80\x80</string>", "\xF4"},  // beyond U+10FFFF
      {"<string>\xE2\x82</string>", "\xE2"},           // cut short
      {"<!-- \xFF --><true/>", "\xFF"},
      {"<key>\xFF</key>", "\xFF"},
      {"<dict><key>&#xD800;</key><true/><key>&#xDBFF;</key><false/></dict>", "&#xD800;"},
      {"<string>&#56320;</string>", "&#56320;"},
      {"<string>&#x110000;</string>", "&#x110000;"},
      {"<string>&#xFFFFFFFFFFFF41;</string>", "&#xFFFFFFFFFFFF41;"},
      {"<string>a&#x000;b</string>", "&#x000;"},
  };
  for (const auto& c : cases) {
    const std::string xml = Document(c.body);
    std::string error;
    Ref plist(Parse(xml, kCFPropertyListImmutable, &error));
    EXPECT_FALSE(plist) << c.body;
    const std::string where = "(byte " + std::to_string(xml.find(c.bad)) + ")";
    EXPECT_NE(error.find(where), std::string::npos) << c.body << " gave: " << error;
  }
}

TEST(CFPropertyListReader, NullAndEmptyDataFailCleanly) {
  CFStringRef error = nullptr;
  EXPECT_EQ(CFPropertyListCreateFromXMLData(nullptr, nullptr, kCFPropertyListImmutable, &error), nullptr);
  ASSERT_NE(error, nullptr);
  CFRelease(error);
  // No error string asked for: still no crash.
  Ref empty(cftest::CreateData(""));
  EXPECT_EQ(CFPropertyListCreateFromXMLData(nullptr, empty.as<CFDataRef>(), kCFPropertyListImmutable, nullptr),
            nullptr);
}

TEST(CFPropertyListReader, QuotesOnlyTheStartOfABadValue) {
  const std::string accent = "\xC3\xA9", ellipsis = "\xE2\x80\xA6";
  std::string accents = "x", nineteenAccents;
  for (int i = 0; i < 1000; ++i) accents += accent;
  for (int i = 0; i < 19; ++i) nineteenAccents += accent;
  const std::pair<std::string, std::string> cases[] = {
      {"12a", "\"12a\""},
      {std::string(40, '7') + "x", "\"" + std::string(40, '7') + ellipsis + "\" (41 bytes)"},
      {std::string(1000000, '9') + "x", "\"" + std::string(40, '9') + ellipsis + "\" (1000001 bytes)"},
      // Byte 40 is in the middle of a character: the cut goes back to its start.
      {accents, "\"x" + nineteenAccents + ellipsis + "\" (2001 bytes)"},
  };
  for (const auto& [text, quoted] : cases) {
    std::string error;
    Ref plist(Parse("<integer>" + text + "</integer>", kCFPropertyListImmutable, &error));
    EXPECT_FALSE(plist);
    EXPECT_EQ(error, "Malformed property list at line 1 (byte 0): bad <integer> " + quoted) << text.substr(0, 50);
  }
}

}  // namespace
