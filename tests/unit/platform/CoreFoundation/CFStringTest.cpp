#include <gtest/gtest.h>

#include <QString>
#include <climits>
#include <cmath>
#include <thread>
#include <vector>

#include "CoreFoundation/CFArray.h"
#include "CoreFoundation/CFQt.h"
#include "support/CFStringTestSupport.h"

using qvtest::Make;
using qvtest::MakeMutable;
using qvtest::OwnedMutableString;
using qvtest::OwnedString;
using qvtest::Text;

namespace {

TEST(CFString, TypeIDAndDescription) {
  OwnedString s = Make("hello");
  EXPECT_EQ(CFGetTypeID(s), CFStringGetTypeID());
  OwnedString description(CFCopyDescription(s));
  EXPECT_EQ(Text(description), "hello");
  // An immutable string describes itself; a mutable one gives a copy that does not follow it.
  EXPECT_EQ(description.get(), s.get());
  OwnedMutableString m = MakeMutable("abc");
  OwnedString mDescription(CFCopyDescription(m));
  EXPECT_NE(static_cast<const void*>(mDescription.get()), static_cast<const void*>(m.get()));
  CFStringAppend(m, CFSTR("d"));
  EXPECT_EQ(Text(mDescription), "abc");
}

TEST(CFString, ConstantStringsAreInternedAndImmortal) {
  CFStringRef a = CFSTR("Name");
  CFStringRef b = CFSTR("Name");
  EXPECT_EQ(a, b);
  EXPECT_NE(CFSTR("Name"), CFSTR("name"));
  const CFIndex count = CFGetRetainCount(a);
  CFRetain(a);
  CFRetain(a);
  CFRelease(a);
  CFRelease(a);
  CFRelease(a);  // one release too many does not free a constant
  EXPECT_EQ(CFGetRetainCount(a), count);
  EXPECT_EQ(Text(a), "Name");
  EXPECT_EQ(CFStringGetLength(CFSTR("")), 0);
  EXPECT_EQ(Text(CFSTR("caf\xC3\xA9")), "caf\xC3\xA9");
  EXPECT_EQ(CFStringGetLength(CFSTR("caf\xC3\xA9")), 4);
}

TEST(CFString, ConstantStringsAreSharedAcrossThreads) {
  std::vector<std::thread> threads;
  std::vector<CFStringRef> seen(8);
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([t, &seen] {
      for (int i = 0; i < 1000; ++i) seen[t] = __CFStringMakeConstantString("shared across threads");
    });
  }
  for (auto& thread : threads) thread.join();
  for (CFStringRef s : seen) EXPECT_EQ(s, CFSTR("shared across threads"));
}

TEST(CFString, EqualAndHashAgree) {
  OwnedString a = Make("Macro Group");
  OwnedString b = Make("Macro Group");
  OwnedMutableString c = MakeMutable("Macro Group");
  OwnedString d = Make("Macro group");
  EXPECT_TRUE(CFEqual(a, b));
  EXPECT_TRUE(CFEqual(a, c));
  EXPECT_TRUE(CFEqual(a, CFSTR("Macro Group")));
  EXPECT_FALSE(CFEqual(a, d));
  EXPECT_EQ(CFHash(a), CFHash(b));
  EXPECT_EQ(CFHash(a), CFHash(c));
  EXPECT_EQ(CFHash(a), CFHash(CFSTR("Macro Group")));
  OwnedString empty1 = Make("");
  OwnedString empty2(CFStringCreateWithCharacters(nullptr, nullptr, 0));
  EXPECT_TRUE(CFEqual(empty1, empty2));
  EXPECT_EQ(CFHash(empty1), CFHash(empty2));
}

TEST(CFString, CreateWithCharactersAndSurrogatePairs) {
  const UniChar units[] = {'a', 0xD83D, 0xDE00, 'b'};  // a, U+1F600, b
  OwnedString s(CFStringCreateWithCharacters(nullptr, units, 4));
  EXPECT_EQ(CFStringGetLength(s), 4);
  EXPECT_EQ(CFStringGetCharacterAtIndex(s, 1), 0xD83D);
  EXPECT_EQ(CFStringGetCharacterAtIndex(s, 2), 0xDE00);
  EXPECT_EQ(Text(s), "a\xF0\x9F\x98\x80" "b");
  UniChar buffer[2] = {};
  CFStringGetCharacters(s, CFRangeMake(1, 2), buffer);
  EXPECT_EQ(buffer[0], 0xD83D);
  EXPECT_EQ(buffer[1], 0xDE00);
  const UniChar* direct = CFStringGetCharactersPtr(s);
  ASSERT_NE(direct, nullptr);
  EXPECT_EQ(direct[3], 'b');
  EXPECT_EQ(CFStringGetCStringPtr(s, kCFStringEncodingUTF8), nullptr);
  EXPECT_EQ(CFStringCreateWithCharacters(nullptr, nullptr, 3), nullptr);
}

TEST(CFString, SubstringAndCopies) {
  OwnedString s = Make("abcdef");
  OwnedString sub(CFStringCreateWithSubstring(nullptr, s, CFRangeMake(1, 3)));
  EXPECT_EQ(Text(sub), "bcd");
  OwnedString whole(CFStringCreateWithSubstring(nullptr, s, CFRangeMake(0, 6)));
  EXPECT_EQ(whole.get(), s.get());  // the whole of an immutable string is the string
  OwnedString past(CFStringCreateWithSubstring(nullptr, s, CFRangeMake(4, 10)));
  EXPECT_EQ(Text(past), "ef");
  OwnedString copy(CFStringCreateCopy(nullptr, s));
  EXPECT_EQ(copy.get(), s.get());
  OwnedMutableString m = MakeMutable("xyz");
  OwnedString frozen(CFStringCreateCopy(nullptr, m));
  EXPECT_NE(static_cast<const void*>(frozen.get()), static_cast<const void*>(m.get()));
  CFStringAppend(m, CFSTR("!"));
  EXPECT_EQ(Text(frozen), "xyz");
  // The copy is immutable: changing it does nothing.
  CFStringAppend(const_cast<CFMutableStringRef>(frozen.get()), CFSTR("?"));
  EXPECT_EQ(Text(frozen), "xyz");
  EXPECT_EQ(CFStringGetLength(nullptr), 0);
  EXPECT_EQ(CFStringCreateCopy(nullptr, nullptr), nullptr);
}

TEST(CFString, Mutation) {
  OwnedMutableString m(CFStringCreateMutable(nullptr, 0));
  CFStringAppend(m, CFSTR("Hello"));
  CFStringAppendCString(m, ", w\xC3\xB6rld", kCFStringEncodingUTF8);
  EXPECT_EQ(Text(m), "Hello, w\xC3\xB6rld");
  const UniChar bang[] = {'!', '!'};
  CFStringAppendCharacters(m, bang, 2);
  EXPECT_EQ(Text(m), "Hello, w\xC3\xB6rld!!");
  CFStringInsert(m, 0, CFSTR(">> "));
  EXPECT_EQ(Text(m), ">> Hello, w\xC3\xB6rld!!");
  CFStringDelete(m, CFRangeMake(0, 3));
  EXPECT_EQ(Text(m), "Hello, w\xC3\xB6rld!!");
  CFStringReplace(m, CFRangeMake(7, 5), CFSTR("there"));
  EXPECT_EQ(Text(m), "Hello, there!!");
  CFStringSetLength(m, 5);
  EXPECT_EQ(Text(m), "Hello");
  CFStringAppend(m, m);  // appending a string to itself
  EXPECT_EQ(Text(m), "HelloHello");
  CFStringInsert(m, 5, m);
  EXPECT_EQ(Text(m), "HelloHelloHelloHello");
  CFStringReplaceAll(m, CFSTR("new"));
  EXPECT_EQ(Text(m), "new");
  CFStringInsert(m, 99, CFSTR("ignored"));
  EXPECT_EQ(Text(m), "new");
  CFStringAppendFormat(m, nullptr, CFSTR(" %d-%@"), 7, CFSTR("x"));
  EXPECT_EQ(Text(m), "new 7-x");
  // An immutable string is never changed.
  OwnedString fixed = Make("fixed");
  CFStringAppend(const_cast<CFMutableStringRef>(fixed.get()), CFSTR("!"));
  CFStringDelete(const_cast<CFMutableStringRef>(fixed.get()), CFRangeMake(0, 1));
  EXPECT_EQ(Text(fixed), "fixed");
}

TEST(CFString, FindAndReplaceCounts) {
  struct Case {
    const char* text;
    const char* find;
    const char* replace;
    CFStringCompareFlags flags;
    CFIndex count;
    const char* result;
  };
  const Case cases[] = {
      {"it's", "'", "'\"'\"'", 0, 1, "it'\"'\"'s"},
      {"a-b-c-d", "-", "+", 0, 3, "a+b+c+d"},
      {"aaaa", "aa", "b", 0, 2, "bb"},
      {"Foo foo FOO", "foo", "bar", 0, 1, "Foo bar FOO"},
      {"Foo foo FOO", "foo", "bar", kCFCompareCaseInsensitive, 3, "bar bar bar"},
      {"abcabc", "abc", "", 0, 2, ""},
      {"abcabc", "abc", "x", kCFCompareAnchored, 1, "xabc"},
      {"abcabc", "abc", "x", kCFCompareAnchored | kCFCompareBackwards, 1, "abcx"},
      {"abc", "z", "x", 0, 0, "abc"},
      {"Stra\xC3\x9F" "e", "SS", "ss", kCFCompareCaseInsensitive, 1, "Strasse"},
  };
  for (const Case& c : cases) {
    OwnedMutableString m = MakeMutable(c.text);
    OwnedString find = Make(c.find);
    OwnedString replace = Make(c.replace);
    EXPECT_EQ(CFStringFindAndReplace(m, find, replace, CFRangeMake(0, CFStringGetLength(m)), c.flags), c.count)
        << c.text << " / " << c.find;
    EXPECT_EQ(Text(m), c.result) << c.text << " / " << c.find;
  }
  OwnedMutableString ranged = MakeMutable("x.x.x.x");
  EXPECT_EQ(CFStringFindAndReplace(ranged, CFSTR("x"), CFSTR("y"), CFRangeMake(2, 3), 0), 2);
  EXPECT_EQ(Text(ranged), "x.y.y.x");
}

TEST(CFString, TrimAndTrimWhitespace) {
  OwnedMutableString m = MakeMutable(" \t\r\n value \xE2\x80\x83\n");  // ends with an em space
  CFStringTrimWhitespace(m);
  EXPECT_EQ(Text(m), "value");
  OwnedMutableString blank = MakeMutable(" \n\t ");
  CFStringTrimWhitespace(blank);
  EXPECT_EQ(Text(blank), "");
  OwnedMutableString prefixed = MakeMutable("ReleaseVersion:ReleaseVersion:1.2ReleaseVersion:");
  CFStringTrim(prefixed, CFSTR("ReleaseVersion:"));
  EXPECT_EQ(Text(prefixed), "1.2");
  OwnedMutableString notes = MakeMutable("]]] a note ]");
  CFStringTrim(notes, CFSTR("]"));
  EXPECT_EQ(Text(notes), " a note ");
  OwnedMutableString only = MakeMutable("xxx");
  CFStringTrim(only, CFSTR("x"));
  EXPECT_EQ(Text(only), "");
  OwnedMutableString overlap = MakeMutable("aba");
  CFStringTrim(overlap, CFSTR("ab"));
  EXPECT_EQ(Text(overlap), "a");
}

TEST(CFString, IntValue) {
  struct Case {
    const char* text;
    SInt32 value;
  };
  const Case cases[] = {
      {"42", 42},           {"  -17 apples", -17}, {"+8", 8},   {"\t\n 12", 12},
      {"abc", 0},           {"", 0},               {"-", 0},    {"3.9", 3},
      {"2147483647", INT_MAX}, {"2147483648", INT_MAX}, {"-2147483648", INT_MIN},
      {"-99999999999999999999", INT_MIN}, {"007", 7}, {"1e5", 1},
  };
  for (const Case& c : cases) {
    OwnedString s = Make(c.text);
    EXPECT_EQ(CFStringGetIntValue(s), c.value) << c.text;
  }
  EXPECT_EQ(CFStringGetIntValue(nullptr), 0);
}

TEST(CFString, DoubleValue) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {
      {"3.25", 3.25}, {"  -0.5x", -0.5}, {"1e3", 1000.0}, {"2.5E-1", 0.25}, {".5", 0.5},
      {"7.", 7.0},    {"abc", 0.0},      {"", 0.0},       {"1e", 1.0},      {"+4", 4.0},
      {"0x10", 0.0},
  };
  for (const Case& c : cases) {
    OwnedString s = Make(c.text);
    EXPECT_DOUBLE_EQ(CFStringGetDoubleValue(s), c.value) << c.text;
  }
}

TEST(CFString, DoubleValueIgnoresTheProcessLocale) {
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = previous ? previous : "C";
  // A locale with a decimal comma, when the machine has one.
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8")) {
    OwnedString s = Make("1.5");
    EXPECT_DOUBLE_EQ(CFStringGetDoubleValue(s), 1.5);
    OwnedString f(CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%.2f"), 2.5));
    EXPECT_EQ(Text(f), "2.50");
  }
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(CFString, CaseMapping) {
  OwnedMutableString upper = MakeMutable("stra\xC3\x9F" "e caf\xC3\xA9");
  CFStringUppercase(upper, nullptr);
  EXPECT_EQ(Text(upper), "STRASSE CAF\xC3\x89");
  OwnedMutableString lower = MakeMutable("\xC3\x84PFEL ISTANBUL");
  CFStringLowercase(lower, nullptr);
  EXPECT_EQ(Text(lower), "\xC3\xA4pfel istanbul");
  OwnedMutableString title = MakeMutable("hELLO wORLD of macros");
  CFStringCapitalize(title, nullptr);
  EXPECT_EQ(Text(title), "Hello World Of Macros");
  OwnedMutableString empty = MakeMutable("");
  CFStringUppercase(empty, nullptr);
  EXPECT_EQ(Text(empty), "");
}

TEST(CFString, SeparatingAndCombining) {
  OwnedString text = Make("a, b,, c");
  qvtest::Owned<CFArrayRef> parts(CFStringCreateArrayBySeparatingStrings(nullptr, text, CFSTR(",")));
  ASSERT_EQ(CFArrayGetCount(parts), 4);
  EXPECT_EQ(Text(static_cast<CFStringRef>(CFArrayGetValueAtIndex(parts, 0))), "a");
  EXPECT_EQ(Text(static_cast<CFStringRef>(CFArrayGetValueAtIndex(parts, 1))), " b");
  EXPECT_EQ(Text(static_cast<CFStringRef>(CFArrayGetValueAtIndex(parts, 2))), "");
  EXPECT_EQ(Text(static_cast<CFStringRef>(CFArrayGetValueAtIndex(parts, 3))), " c");
  OwnedString joined(CFStringCreateByCombiningStrings(nullptr, parts, CFSTR(";")));
  EXPECT_EQ(Text(joined), "a; b;; c");

  qvtest::Owned<CFArrayRef> none(CFStringCreateArrayBySeparatingStrings(nullptr, text, CFSTR("|")));
  ASSERT_EQ(CFArrayGetCount(none), 1);
  EXPECT_EQ(Text(static_cast<CFStringRef>(CFArrayGetValueAtIndex(none, 0))), "a, b,, c");
  qvtest::Owned<CFArrayRef> edges(CFStringCreateArrayBySeparatingStrings(nullptr, CFSTR("/x/"), CFSTR("/")));
  ASSERT_EQ(CFArrayGetCount(edges), 3);
  EXPECT_EQ(CFStringGetLength(static_cast<CFStringRef>(CFArrayGetValueAtIndex(edges, 0))), 0);
  EXPECT_EQ(CFStringGetLength(static_cast<CFStringRef>(CFArrayGetValueAtIndex(edges, 2))), 0);

  qvtest::Owned<CFArrayRef> empty(CFArrayCreate(nullptr, nullptr, 0, &kCFTypeArrayCallBacks));
  OwnedString nothing(CFStringCreateByCombiningStrings(nullptr, empty, CFSTR(",")));
  EXPECT_EQ(Text(nothing), "");
}

TEST(CFString, QtStrings) {
  EXPECT_TRUE(QStringFromCFString(nullptr).isNull());
  const QString empty = QStringFromCFString(CFSTR(""));
  EXPECT_FALSE(empty.isNull());
  EXPECT_TRUE(empty.isEmpty());
  const UniChar units[] = {'x', 0xD83D, 0xDE00};
  OwnedString s(CFStringCreateWithCharacters(nullptr, units, 3));
  const QString q = QStringFromCFString(s);
  EXPECT_EQ(q.size(), 3);
  EXPECT_EQ(q, QString::fromUtf8("x\xF0\x9F\x98\x80"));
  OwnedString back(CFStringCreateWithQString(q));
  EXPECT_TRUE(CFEqual(back, s));
  OwnedString fromEmpty(CFStringCreateWithQString(QString()));
  EXPECT_EQ(CFStringGetLength(fromEmpty), 0);
}

}  // namespace
