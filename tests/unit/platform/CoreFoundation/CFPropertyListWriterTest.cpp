#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "CoreFoundation/CoreFoundation.h"
#include "support/CFTestSupport.h"

using cftest::Document;
using cftest::Parse;
using cftest::Ref;
using cftest::Str;
using cftest::Text;
using cftest::UTF8;

namespace {

std::string Write(CFPropertyListRef plist) {
  Ref data(CFPropertyListCreateXMLData(nullptr, plist));
  return data ? Text(data.as<CFDataRef>()) : std::string("(null)");
}

// Writes plist, reads it back and checks the two trees are equal.
CFPropertyListRef RoundTrip(CFPropertyListRef plist) {
  Ref data(CFPropertyListCreateXMLData(nullptr, plist));
  EXPECT_TRUE(data);
  if (!data) return nullptr;
  std::string error;
  CFPropertyListRef back = Parse(Text(data.as<CFDataRef>()), kCFPropertyListImmutable, &error);
  EXPECT_TRUE(back) << error << "\n" << Text(data.as<CFDataRef>());
  EXPECT_TRUE(back && CFEqual(back, plist)) << Text(data.as<CFDataRef>());
  return back;
}

CFStringRef FromUTF16(std::u16string_view units) {
  return CFStringCreateWithCharacters(nullptr, reinterpret_cast<const UniChar*>(units.data()), CFIndex(units.size()));
}

CFDictionaryRef MakeDictionary(std::vector<std::pair<CFTypeRef, CFTypeRef>> entries) {
  CFMutableDictionaryRef dict =
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  for (auto& [key, value] : entries) {
    CFDictionarySetValue(dict, key, value);
    CFRelease(key);
    CFRelease(value);
  }
  return dict;
}

CFNumberRef Integer(SInt64 value) { return CFNumberCreate(nullptr, kCFNumberSInt64Type, &value); }
CFNumberRef Real(double value) { return CFNumberCreate(nullptr, kCFNumberFloat64Type, &value); }

TEST(CFPropertyListWriter, WritesTheStandardLayout) {
  Ref inner(CFArrayCreate(nullptr, nullptr, 0, &kCFTypeArrayCallBacks));
  Ref plist(MakeDictionary({{Str("b"), Integer(1)},
                            {Str("a"), Real(1.0)},
                            {Str("c"), CFRetain(kCFBooleanTrue)},
                            {Str("d"), CFRetain(inner.get())},
                            {Str("e"), CFDateCreate(nullptr, 0.0)}}));
  EXPECT_EQ(Write(plist.get()), Document("<dict>\n"
                                         "\t<key>a</key>\n"
                                         "\t<real>1</real>\n"
                                         "\t<key>b</key>\n"
                                         "\t<integer>1</integer>\n"
                                         "\t<key>c</key>\n"
                                         "\t<true/>\n"
                                         "\t<key>d</key>\n"
                                         "\t<array/>\n"
                                         "\t<key>e</key>\n"
                                         "\t<date>2001-01-01T00:00:00Z</date>\n"
                                         "</dict>\n"));
}

TEST(CFPropertyListWriter, SortsKeysByTheirUTF16Units) {
  // U+FFFF sorts after the surrogates of U+1F600, although its code point is lower.
  Ref plist(MakeDictionary({{FromUTF16(u"\uFFFF"), Integer(4)},
                            {FromUTF16(u"\U0001F600"), Integer(3)},
                            {Str("b"), Integer(2)},
                            {Str("B"), Integer(1)}}));
  const std::string text = Write(plist.get());
  const size_t upper = text.find("<key>B</key>");
  const size_t lower = text.find("<key>b</key>");
  const size_t emoji = text.find("<key>\xF0\x9F\x98\x80</key>");
  const size_t last = text.find("<key>&#xffff;</key>");
  ASSERT_NE(last, std::string::npos) << text;
  EXPECT_LT(upper, lower);
  EXPECT_LT(lower, emoji);
  EXPECT_LT(emoji, last);
}

TEST(CFPropertyListWriter, NumbersKeepTheirKindAndExactValue) {
  const SInt64 integers[] = {0, 1, -1, std::numeric_limits<SInt64>::max(), std::numeric_limits<SInt64>::min()};
  for (SInt64 value : integers) {
    Ref number(Integer(value));
    Ref back(RoundTrip(number.get()));
    ASSERT_TRUE(back);
    EXPECT_FALSE(CFNumberIsFloatType(back.as<CFNumberRef>()));
    SInt64 read = 0;
    CFNumberGetValue(back.as<CFNumberRef>(), kCFNumberSInt64Type, &read);
    EXPECT_EQ(read, value);
  }
  const double reals[] = {1.0,    0.1,    1e300,     -0.0,    5e-324, DBL_MAX, -DBL_MIN, 1.0 / 3.0,
                          123456789012345680.0, std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(), std::nan("")};
  for (double value : reals) {
    Ref number(Real(value));
    Ref back(RoundTrip(number.get()));
    ASSERT_TRUE(back);
    EXPECT_TRUE(CFNumberIsFloatType(back.as<CFNumberRef>())) << value;
    double read = 0;
    CFNumberGetValue(back.as<CFNumberRef>(), kCFNumberFloat64Type, &read);
    if (std::isnan(value)) {
      EXPECT_TRUE(std::isnan(read));
    } else {
      EXPECT_EQ(std::memcmp(&read, &value, sizeof value), 0) << value << " came back as " << read;
    }
  }
  // A 32-bit float is written as the double it stands for.
  const float single = 0.1f;
  Ref number(CFNumberCreate(nullptr, kCFNumberFloat32Type, &single));
  EXPECT_NE(Write(number.get()).find("<real>0.10000000149011612</real>"), std::string::npos);
}

TEST(CFPropertyListWriter, EscapesTextSoItComesBackUnchanged) {
  const std::u16string cases[] = {
      u"Fish & Chips <3 > 2 ]]>",
      u"tab\tnewline\ncarriage\rreturn",
      u"controls \u0001\u001F and \u007F",
      u"non-characters \uFFFE\uFFFF",
      u"\U0001F600 beyond the BMP, \u00E9 \u4E2D",
      u"  leading and trailing  ",
      u"",
  };
  for (const std::u16string& units : cases) {
    Ref string(FromUTF16(units));
    Ref back(RoundTrip(string.get()));
  }
  Ref markup(Str("a&b<c>d"));
  EXPECT_NE(Write(markup.get()).find("<string>a&amp;b&lt;c&gt;d</string>"), std::string::npos);
  Ref key(MakeDictionary({{Str("<&>"), Str("v")}}));
  EXPECT_NE(Write(key.get()).find("<key>&lt;&amp;&gt;</key>"), std::string::npos);
}

TEST(CFPropertyListWriter, TextXMLCannotHoldIsHandledVisibly) {
  // An unpaired surrogate has no UTF-8 form: it is written as U+FFFD.
  Ref lone(FromUTF16(u"a\xD800z"));
  Ref back(Parse(Write(lone.get())));
  ASSERT_TRUE(back);
  EXPECT_EQ(UTF8(back.as<CFStringRef>()), "a\xEF\xBF\xBDz");
  // NUL cannot appear in an XML document at all: the write fails rather than lose text.
  Ref nul(FromUTF16(std::u16string_view(u"a\0b", 3)));
  Ref data(CFPropertyListCreateXMLData(nullptr, nul.get()));
  EXPECT_FALSE(data);
}

TEST(CFPropertyListWriter, DataRoundTripsAndWrapsItsLines) {
  std::vector<UInt8> all(1000);
  for (size_t i = 0; i < all.size(); ++i) all[i] = UInt8(i * 7);
  for (size_t length : {size_t(0), size_t(1), size_t(2), size_t(3), size_t(256), all.size()}) {
    Ref data(CFDataCreate(nullptr, all.data(), CFIndex(length)));
    Ref back(RoundTrip(data.get()));
  }
  Ref big(CFDataCreate(nullptr, all.data(), CFIndex(all.size())));
  const void* values[] = {big.get()};
  Ref nested(CFArrayCreate(nullptr, values, 1, &kCFTypeArrayCallBacks));
  const std::string text = Write(nested.get());
  const size_t start = text.find("<data>\n") + 7;
  const size_t end = text.find("\t</data>");
  ASSERT_LT(start, end);
  for (size_t line = start; line < end; line = text.find('\n', line) + 1) {
    const std::string row = text.substr(line, text.find('\n', line) - line);
    EXPECT_EQ(row[0], '\t') << row;
    EXPECT_LE(row.size(), 77u) << row;
  }
}

TEST(CFPropertyListWriter, DatesAreWholeSecondsInUTC) {
  struct Case {
    CFAbsoluteTime at;
    const char* text;
  } cases[] = {
      {0.0, "2001-01-01T00:00:00Z"},
      {-978307200.0, "1970-01-01T00:00:00Z"},
      {-0.5, "2000-12-31T23:59:59Z"},
      {1.75, "2001-01-01T00:00:01Z"},
      {636249600.0, "2021-03-01T00:00:00Z"},
      {604713599.0, "2020-02-29T23:59:59Z"},
      {252423993599.0, "9999-12-31T23:59:59Z"},
      {-63113904000.0, "0001-01-01T00:00:00Z"},
  };
  for (const Case& c : cases) {
    Ref date(CFDateCreate(nullptr, c.at));
    const std::string text = Write(date.get());
    EXPECT_NE(text.find(std::string("<date>") + c.text + "</date>"), std::string::npos) << c.at << "\n" << text;
    Ref back(Parse(text));
    ASSERT_TRUE(back);
    EXPECT_EQ(CFDateGetAbsoluteTime(back.as<CFDateRef>()), std::floor(c.at));
  }
  for (CFAbsoluteTime outside : {252423993600.0, -1e15, std::nan("")}) {
    Ref date(CFDateCreate(nullptr, outside));
    EXPECT_EQ(Write(date.get()), "(null)") << outside;
  }
}

TEST(CFPropertyListWriter, NestedTreesRoundTrip) {
  Ref leaf(MakeDictionary({{Str("name"), Str("x")}, {Str("n"), Integer(3)}}));
  const void* items[] = {leaf.get(), kCFBooleanFalse, leaf.get()};
  Ref array(CFArrayCreate(nullptr, items, 3, &kCFTypeArrayCallBacks));
  Ref root(MakeDictionary({{Str("items"), CFRetain(array.get())},
                           {Str("empty"), MakeDictionary({})},
                           {Str("deeper"), MakeDictionary({{Str("again"), CFRetain(array.get())}})}}));
  Ref back(RoundTrip(root.get()));
}

TEST(CFPropertyListWriter, RefusesWhatIsNotAPropertyList) {
  Ref url(CFURLCreateWithString(nullptr, CFSTR("file:///tmp/"), nullptr));
  const void* items[] = {url.get()};
  Ref withURL(CFArrayCreate(nullptr, items, 1, &kCFTypeArrayCallBacks));
  Ref numberKey(MakeDictionary({{Integer(1), Str("v")}}));
  Ref nullValue(CFArrayCreate(nullptr, nullptr, 0, nullptr));
  EXPECT_EQ(Write(withURL.get()), "(null)");
  EXPECT_EQ(Write(numberKey.get()), "(null)");
  EXPECT_EQ(Write(kCFNull), "(null)");
  EXPECT_EQ(Write(nullptr), "(null)");
  EXPECT_FALSE(CFPropertyListIsValid(withURL.get(), kCFPropertyListXMLFormat_v1_0));
  EXPECT_FALSE(CFPropertyListIsValid(numberKey.get(), kCFPropertyListXMLFormat_v1_0));
}

TEST(CFPropertyListWriter, SelfContainingTreesFailInsteadOfRecursing) {
  CFMutableArrayRef loop = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  CFArrayAppendValue(loop, loop);
  EXPECT_EQ(Write(loop), "(null)");
  EXPECT_FALSE(CFPropertyListIsValid(loop, kCFPropertyListXMLFormat_v1_0));
  EXPECT_EQ(CFPropertyListCreateDeepCopy(nullptr, loop, kCFPropertyListImmutable), nullptr);
  CFArrayRemoveAllValues(loop);  // break the cycle so the array can go
  CFRelease(loop);
}

TEST(CFPropertyList, IsValidKnowsWhatEachFormatHolds) {
  Ref string(Str("s"));
  Ref number(Integer(1));
  Ref date(CFDateCreate(nullptr, 0));
  const void* strings[] = {string.get()};
  Ref array(CFArrayCreate(nullptr, strings, 1, &kCFTypeArrayCallBacks));
  EXPECT_TRUE(CFPropertyListIsValid(array.get(), kCFPropertyListOpenStepFormat));
  EXPECT_TRUE(CFPropertyListIsValid(array.get(), kCFPropertyListXMLFormat_v1_0));
  for (CFTypeRef value : {number.get(), date.get(), static_cast<CFTypeRef>(kCFBooleanTrue)}) {
    EXPECT_TRUE(CFPropertyListIsValid(value, kCFPropertyListXMLFormat_v1_0));
    EXPECT_FALSE(CFPropertyListIsValid(value, kCFPropertyListOpenStepFormat));
  }
  EXPECT_FALSE(CFPropertyListIsValid(nullptr, kCFPropertyListXMLFormat_v1_0));
}

TEST(CFPropertyList, DeepCopyGivesIndependentTreesOfTheAskedMutability) {
  Ref original(Parse("<dict><key>list</key><array><string>a</string></array><key>d</key><data>AA==</data></dict>"));
  ASSERT_TRUE(original);
  Ref extra(Str("b"));
  for (CFOptionFlags option : {kCFPropertyListImmutable, kCFPropertyListMutableContainers,
                               kCFPropertyListMutableContainersAndLeaves}) {
    Ref copy(CFPropertyListCreateDeepCopy(nullptr, original.get(), option));
    ASSERT_TRUE(copy);
    EXPECT_TRUE(CFEqual(copy.get(), original.get()));
    Ref listKey(Str("list"));
    auto list = static_cast<CFMutableArrayRef>(
        const_cast<void*>(CFDictionaryGetValue(copy.as<CFDictionaryRef>(), listKey.get())));
    auto first = static_cast<CFMutableStringRef>(const_cast<void*>(CFArrayGetValueAtIndex(list, 0)));
    CFStringAppend(first, extra.as<CFStringRef>());
    if (option != kCFPropertyListImmutable) CFArrayAppendValue(list, extra.get());
    EXPECT_EQ(CFArrayGetCount(list), option == kCFPropertyListImmutable ? 1 : 2) << option;
    EXPECT_EQ(CFStringGetLength(first), option == kCFPropertyListMutableContainersAndLeaves ? 2 : 1) << option;
  }
  // The original never changed.
  Ref again(Parse("<dict><key>list</key><array><string>a</string></array><key>d</key><data>AA==</data></dict>"));
  EXPECT_TRUE(CFEqual(again.get(), original.get()));
}

}  // namespace
