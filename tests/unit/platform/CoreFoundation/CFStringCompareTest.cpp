#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/CFStringTestSupport.h"
#include "CoreFoundation/internal/CFStringObject.h"

using qvtest::Make;
using qvtest::OwnedString;
using qvtest::Text;

namespace {

constexpr CFStringCompareFlags kCI = kCFCompareCaseInsensitive;
constexpr CFStringCompareFlags kNum = kCFCompareNumerically;
constexpr CFStringCompareFlags kLoc = kCFCompareLocalized;
constexpr CFStringCompareFlags kForced = kCFCompareForcedOrdering;
constexpr CFStringCompareFlags kNames545 = kForced | kLoc | kCI;
constexpr CFStringCompareFlags kNames577 = kForced | kNum | kCI;
constexpr CFStringCompareFlags kNames609 = kForced | kNum | kLoc | kCI;

static_assert(kNames545 == 545 && kNames577 == 577 && kNames609 == 609);

constexpr auto kLess = kCFCompareLessThan;
constexpr auto kEqual = kCFCompareEqualTo;
constexpr auto kGreater = kCFCompareGreaterThan;

struct CompareCase {
  const char* a;
  const char* b;
  CFStringCompareFlags flags;
  CFComparisonResult expected;
};

// Runs the localized cases under a known collation locale, restored afterwards.
class CFStringLocalized : public ::testing::Test {
 protected:
  void UseLocale(const char* locale) {
    setenv("LC_ALL", locale, 1);
    qvcf::ResetCollationLocale();
  }
  void SetUp() override {
    const char* previous = std::getenv("LC_ALL");
    mHadLocale = previous != nullptr;
    if (previous) mPrevious = previous;
    UseLocale("en_US.UTF-8");
  }
  void TearDown() override {
    if (mHadLocale) {
      setenv("LC_ALL", mPrevious.c_str(), 1);
    } else {
      unsetenv("LC_ALL");
    }
    qvcf::ResetCollationLocale();
  }

 private:
  bool mHadLocale = false;
  std::string mPrevious;
};

void ExpectCases(const std::vector<CompareCase>& cases) {
  for (const CompareCase& c : cases) {
    OwnedString a = Make(c.a);
    OwnedString b = Make(c.b);
    EXPECT_EQ(CFStringCompare(a, b, c.flags), c.expected) << '"' << c.a << "\" vs \"" << c.b << "\" flags " << c.flags;
    // The opposite order gives the opposite answer.
    EXPECT_EQ(CFStringCompare(b, a, c.flags), static_cast<CFComparisonResult>(-c.expected))
        << '"' << c.b << "\" vs \"" << c.a << "\" flags " << c.flags;
  }
}

TEST(CFStringCompare, LiteralAndFoldingFlags) {
  ExpectCases({
      {"", "", 0, kEqual},
      {"", "a", 0, kLess},
      {"abc", "abcd", 0, kLess},
      {"apple", "Banana", 0, kGreater},  // code units: 'B' comes before 'a'
      {"apple", "Banana", kCI, kLess},
      {"a", "A", 0, kGreater},
      {"a", "A", kCI, kEqual},
      {"Stra\xC3\x9F" "e", "STRASSE", kCI, kEqual},  // full case folding
      {"\xC3\x84pfel", "\xC3\xA4PFEL", kCI, kEqual},
      {"\xCE\xA3\xCE\xB9\xCF\x83", "\xCF\x83\xCE\xB9\xCF\x82", kCI, kEqual},  // Greek sigma forms
      {"\xC3\xA9", "e\xCC\x81", 0, kGreater},                              // precomposed vs decomposed
      {"\xC3\xA9", "e\xCC\x81", kCFCompareNonliteral, kEqual},
      {"r\xC3\xA9sum\xC3\xA9", "resume", kCFCompareDiacriticInsensitive, kEqual},
      {"R\xC3\xA9sum\xC3\xA9", "resume", kCFCompareDiacriticInsensitive, kLess},
      {"R\xC3\xA9sum\xC3\xA9", "resume", kCFCompareDiacriticInsensitive | kCI, kEqual},
      {"\xEF\xBC\xA1\xEF\xBC\xA2\xEF\xBC\xA3", "ABC", 0, kGreater},  // full-width ABC
      {"\xEF\xBC\xA1\xEF\xBC\xA2\xEF\xBC\xA3", "ABC", kCFCompareWidthInsensitive, kEqual},
      {"\xEF\xBD\xB6\xEF\xBE\x9E", "\xE3\x82\xAC", kCFCompareWidthInsensitive, kEqual},  // half-width ga
      {"abc", "abd", kCFCompareBackwards | kCFCompareAnchored, kLess},  // no meaning for comparison
  });
}

TEST(CFStringCompare, Numerically) {
  ExpectCases({
      {"file2", "file10", 0, kGreater},
      {"file2", "file10", kNum, kLess},
      {"x9", "x10", kNum, kLess},
      {"a1b2", "a1b10", kNum, kLess},
      {"000", "0", kNum, kEqual},
      {"Item 02", "Item 2", kNum, kEqual},
      {"n12345678901234567890", "n12345678901234567891", kNum, kLess},
      {"n99999999999999999999", "n100000000000000000000", kNum, kLess},
      {"10", "9a", kNum, kGreater},
      {"v1.10", "v1.9", kNum, kGreater},
      {"file\xD9\xA2", "file10", kNum, kLess},  // Arabic-Indic two
      {"2", "a", kNum, kLess},
  });
}

TEST(CFStringCompare, ForcedOrderingOnlyEqualsIdenticalStrings) {
  ExpectCases({
      {"a", "A", kCI | kForced, kGreater},
      {"Item 02", "Item 2", kNum | kForced, kLess},
      {"\xC3\xA9", "e\xCC\x81", kCFCompareNonliteral | kForced, kGreater},
      {"same", "same", kCI | kForced, kEqual},
  });
}

TEST(CFStringCompare, NameSortingWithoutLocale577) {
  ExpectCases({
      {"apple", "Banana", kNames577, kLess},
      {"Item 2", "item 10", kNames577, kLess},
      {"item 10", "Item 9", kNames577, kGreater},
      {"a", "A", kNames577, kGreater},
      {"Item 2", "item 2", kNames577, kLess},
      {"Item 02", "item 2", kNames577, kLess},
      {"Macro", "Macro", kNames577, kEqual},
  });
}

TEST_F(CFStringLocalized, LocalizedCompare) {
  ExpectCases({
      {"apple", "Banana", kLoc, kLess},
      {"a", "A", kLoc, kLess},  // lower case first at the tertiary level
      {"a", "A", kLoc | kCI, kEqual},
      {"\xC3\xA9", "f", kLoc, kLess},  // é sorts with e
      {"\xC3\xA9", "f", 0, kGreater},
      {"e", "\xC3\xA9", kLoc, kLess},
      {"e", "\xC3\xA9", kLoc | kCFCompareDiacriticInsensitive, kEqual},
      {"E", "\xC3\xA9", kLoc | kCFCompareDiacriticInsensitive, kGreater},  // case still counts
      {"E", "\xC3\xA9", kLoc | kCFCompareDiacriticInsensitive | kCI, kEqual},
      {"\xC3\xA9", "e\xCC\x81", kLoc, kEqual},
      {"\xC3\x84rger", "Zebra", kLoc, kLess},
      {"file2", "file10", kLoc, kGreater},
      {"file2", "file10", kLoc | kNum, kLess},
      {"\xEF\xBC\xA1", "A", kLoc | kCFCompareWidthInsensitive, kEqual},
  });
}

TEST_F(CFStringLocalized, NameSorting545And609) {
  ExpectCases({
      {"apple", "Banana", kNames545, kLess},
      {"a", "A", kNames545, kLess},
      {"A", "a", kNames545, kGreater},
      {"r\xC3\xA9sum\xC3\xA9", "Resume", kNames545, kGreater},
      {"\xC3\xA9", "e\xCC\x81", kNames545, kGreater},  // canonically equal, yet not identical
      {"Safari", "safari", kNames545, kGreater},
      {"Item 2", "item 10", kNames545, kGreater},  // not numeric: '1' before '2'
      {"Item 2", "item 10", kNames609, kLess},
      {"Item 10", "item 9", kNames609, kGreater},
      {"item 2", "Item 2", kNames609, kLess},
      {"Item 02", "Item 2", kNames609, kLess},
      {"Macro", "Macro", kNames609, kEqual},
  });
  std::vector<std::string> names = {"item 10", "zebra", "Item 2", "\xC3\x89" "clair", "item 1",
                                    "Apple",   "eclair", "apple"};
  std::vector<OwnedString> strings;
  for (const std::string& name : names) strings.push_back(Make(name));
  std::vector<CFStringRef> sorted;
  for (const OwnedString& s : strings) sorted.push_back(s.get());
  std::sort(sorted.begin(), sorted.end(),
            [](CFStringRef a, CFStringRef b) { return CFStringCompare(a, b, kNames609) == kCFCompareLessThan; });
  std::vector<std::string> order;
  for (CFStringRef s : sorted) order.push_back(Text(s));
  EXPECT_EQ(order, (std::vector<std::string>{"apple", "Apple", "eclair", "\xC3\x89" "clair", "item 1", "Item 2",
                                             "item 10", "zebra"}));
}

TEST_F(CFStringLocalized, FollowsTheCollationLocale) {
  OwnedString umlaut = Make("\xC3\x84rger");
  OwnedString zebra = Make("Zebra");
  EXPECT_EQ(CFStringCompare(umlaut, zebra, kLoc), kLess);
  UseLocale("sv_SE.UTF-8");  // Swedish puts Ä after Z
  EXPECT_EQ(CFStringCompare(umlaut, zebra, kLoc), kGreater);
  EXPECT_EQ(CFStringCompare(umlaut, zebra, 0), kGreater);  // code units anyway
  UseLocale("C");
  EXPECT_EQ(CFStringCompare(umlaut, zebra, kLoc), kLess);  // the root collation
}

TEST(CFStringCompare, CompareWithRange) {
  OwnedString text = Make("xxHelloxx");
  EXPECT_EQ(CFStringCompareWithOptions(text, CFSTR("Hello"), CFRangeMake(2, 5), 0), kEqual);
  EXPECT_EQ(CFStringCompareWithOptions(text, CFSTR("hello"), CFRangeMake(2, 5), kCI), kEqual);
  EXPECT_EQ(CFStringCompareWithOptions(text, CFSTR("Hello"), CFRangeMake(2, 4), 0), kLess);
  EXPECT_EQ(CFStringCompareWithOptionsAndLocale(text, CFSTR("HELLO"), CFRangeMake(2, 5), kCI, nullptr), kEqual);
  EXPECT_EQ(CFStringCompare(nullptr, CFSTR(""), 0), kEqual);
}

struct FindCase {
  const char* text;
  const char* find;
  CFStringCompareFlags flags;
  CFIndex location;  // kCFNotFound when absent
  CFIndex length;
};

TEST(CFStringFind, Table) {
  const FindCase cases[] = {
      {"Hello World", "o", 0, 4, 1},
      {"Hello World", "o", kCFCompareBackwards, 7, 1},
      {"Hello World", "world", 0, kCFNotFound, 0},
      {"Hello World", "world", kCI, 6, 5},
      {"Hello", "", 0, kCFNotFound, 0},
      {"", "a", 0, kCFNotFound, 0},
      {"Hello", "Hello World", 0, kCFNotFound, 0},
      {"Hello World", "Hello", kCFCompareAnchored, 0, 5},
      {"Hello World", "World", kCFCompareAnchored, kCFNotFound, 0},
      {"Hello World", "World", kCFCompareAnchored | kCFCompareBackwards, 6, 5},
      {"Hello World", "Hello", kCFCompareAnchored | kCFCompareBackwards, kCFNotFound, 0},
      {"Hello World", "WORLD", kCFCompareAnchored | kCFCompareBackwards | kCI, 6, 5},
      {"aXbxc", "x", kCI | kCFCompareBackwards, 3, 1},
      {"aXbxc", "x", kCI, 1, 1},
      {"r\xC3\xA9sum\xC3\xA9", "resume", kCFCompareDiacriticInsensitive, 0, 6},
      {"caf\xC3\xA9", "e", 0, kCFNotFound, 0},
      {"caf\xC3\xA9", "e", kCFCompareDiacriticInsensitive, 3, 1},
      {"re\xCC\x81sume\xCC\x81", "r\xC3\xA9sum\xC3\xA9", kCFCompareNonliteral, 0, 8},
      {"re\xCC\x81sume\xCC\x81", "r\xC3\xA9sum\xC3\xA9", 0, kCFNotFound, 0},
      {"e\xCC\x81", "e", 0, 0, 1},                                   // literal: code units
      {"e\xCC\x81", "e", kCFCompareNonliteral, kCFNotFound, 0},     // not half a combining sequence
      {"Stra\xC3\x9F" "e", "SS", kCI, 4, 1},
      {"Stra\xC3\x9F" "e", "S", kCI, 0, 1},
      {"\xC3\x84" "BC\xC3\xA4" "bc", "\xC3\xA4" "bc", kCI, 0, 3},
      {"\xC3\x84" "BC\xC3\xA4" "bc", "\xC3\xA4" "bc", kCI | kCFCompareBackwards, 3, 3},
      {"\xEF\xBC\xA1\xEF\xBC\xA2\xEF\xBC\xA3", "abc", kCFCompareWidthInsensitive | kCI, 0, 3},
      {"a\xF0\x9F\x98\x80" "b", "b", 0, 3, 1},
      {"a\xF0\x9F\x98\x80" "b", "\xF0\x9F\x98\x80", 0, 1, 2},
      {"x\xC3\xA9y", "Y", kCI | kCFCompareLocalized, 2, 1},
  };
  for (const FindCase& c : cases) {
    OwnedString text = Make(c.text);
    OwnedString find = Make(c.find);
    const CFRange found = CFStringFind(text, find, c.flags);
    EXPECT_EQ(found.location, c.location) << '"' << c.find << "\" in \"" << c.text << "\" flags " << c.flags;
    EXPECT_EQ(found.length, c.length) << '"' << c.find << "\" in \"" << c.text << "\" flags " << c.flags;
  }
}

TEST(CFStringFind, WithinARange) {
  OwnedString text = Make("abcabc");
  CFRange found{};
  EXPECT_TRUE(CFStringFindWithOptions(text, CFSTR("abc"), CFRangeMake(1, 5), 0, &found));
  EXPECT_EQ(found.location, 3);
  EXPECT_EQ(found.length, 3);
  EXPECT_FALSE(CFStringFindWithOptions(text, CFSTR("abc"), CFRangeMake(1, 4), 0, &found));
  EXPECT_TRUE(CFStringFindWithOptions(text, CFSTR("ABC"), CFRangeMake(0, 6), kCI | kCFCompareBackwards, &found));
  EXPECT_EQ(found.location, 3);
  EXPECT_TRUE(CFStringFindWithOptions(text, CFSTR("bc"), CFRangeMake(1, 2), kCFCompareAnchored, &found));
  EXPECT_EQ(found.location, 1);
  EXPECT_TRUE(CFStringFindWithOptions(text, CFSTR("c"), CFRangeMake(0, 6), 0, nullptr));
}

TEST(CFStringFind, PrefixAndSuffix) {
  OwnedString path = Make("Contents/MacOS");
  EXPECT_TRUE(CFStringHasPrefix(path, CFSTR("Contents")));
  EXPECT_FALSE(CFStringHasPrefix(path, CFSTR("contents")));
  EXPECT_TRUE(CFStringHasSuffix(path, CFSTR("MacOS")));
  EXPECT_FALSE(CFStringHasSuffix(path, CFSTR("Contents")));
  EXPECT_FALSE(CFStringHasPrefix(path, CFSTR("")));
  EXPECT_FALSE(CFStringHasSuffix(CFSTR("abc"), CFSTR("xabc")));
  EXPECT_TRUE(CFStringHasPrefix(path, path));
}

}  // namespace
