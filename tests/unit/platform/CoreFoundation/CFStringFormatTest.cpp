#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "CoreFoundation/CFArray.h"
#include "CoreFoundation/CFNumber.h"
#include "support/CFStringTestSupport.h"

using qvtest::Make;
using qvtest::OwnedMutableString;
using qvtest::OwnedString;
using qvtest::Text;

namespace {

// The formatted text of a CF format with its arguments.
template <class... Args>
std::string Format(const char* format, Args... args) {
  OwnedString f = Make(format);
  OwnedString result(CFStringCreateWithFormat(nullptr, nullptr, f, args...));
  return Text(result);
}

TEST(CFStringFormat, Integers) {
  EXPECT_EQ(Format("%d", 42), "42");
  EXPECT_EQ(Format("%i|%d", -7, INT_MIN), "-7|-2147483648");
  EXPECT_EQ(Format("%u", 4294967295u), "4294967295");
  EXPECT_EQ(Format("%ld", LONG_MAX), "9223372036854775807");
  EXPECT_EQ(Format("%lld", -1234567890123LL), "-1234567890123");
  EXPECT_EQ(Format("%qd", 5LL), "5");
  EXPECT_EQ(Format("%llu", ULLONG_MAX), "18446744073709551615");
  EXPECT_EQ(Format("%zu %zd", static_cast<size_t>(12), static_cast<ssize_t>(-3)), "12 -3");
  EXPECT_EQ(Format("%td", static_cast<ptrdiff_t>(-9)), "-9");
  EXPECT_EQ(Format("%jd", static_cast<intmax_t>(77)), "77");
  EXPECT_EQ(Format("%hd", 70000), "4464");  // narrowed to short
  EXPECT_EQ(Format("%hhd", 300), "44");     // narrowed to signed char
  EXPECT_EQ(Format("%hhu", -1), "255");
  EXPECT_EQ(Format("%x %X %o", 255, 255, 8), "ff FF 10");
  EXPECT_EQ(Format("%#x %#o", 255, 8), "0xff 010");
  EXPECT_EQ(Format("%lx", 0xDEADBEEFCAFEUL), "deadbeefcafe");
  EXPECT_EQ(Format("%5d|%-5d|%05d", 42, 42, 42), "   42|42   |00042");
  EXPECT_EQ(Format("%+d % d", 5, 5), "+5  5");
  EXPECT_EQ(Format("%.3d", 7), "007");
  EXPECT_EQ(Format("%*d|%-*d", 4, 1, 3, 2), "   1|2  ");
  EXPECT_EQ(Format("%*d", -4, 1), "1   ");  // a negative width left-justifies
  EXPECT_EQ(Format("%.*d", 4, 3), "0003");
  EXPECT_EQ(Format("%08.3f", -3.14159), "-003.142");
  EXPECT_EQ(Format("PSN<%ld:%ld>", 0L, 1234L), "PSN<0:1234>");
  EXPECT_EQ(Format("%D %U %O", 3L, 4UL, 8UL), "3 4 10");
}

TEST(CFStringFormat, FloatingPoint) {
  EXPECT_EQ(Format("%f", 1.5), "1.500000");
  EXPECT_EQ(Format("%5.2f|", 3.14159), " 3.14|");
  EXPECT_EQ(Format("%-8.1f|", 2.25), "2.2     |");
  EXPECT_EQ(Format("%e", 12345.678), "1.234568e+04");
  EXPECT_EQ(Format("%E", 0.5), "5.000000E-01");
  EXPECT_EQ(Format("%g %G", 0.0001, 1e20), "0.0001 1E+20");
  EXPECT_EQ(Format("%a", 1.0), "0x1p+0");
  EXPECT_EQ(Format("%.1Lf", 2.5L), "2.5");
  EXPECT_EQ(Format("%F", 1.0), "1.000000");
  EXPECT_EQ(Format("%.0f", 2.5), "2");
  EXPECT_EQ(Format("%.*f", 2, 1.0), "1.00");
  EXPECT_EQ(Format("%d %f %d", 1, 2.0, 3), "1 2.000000 3");
}

TEST(CFStringFormat, ObjectsAndText) {
  EXPECT_EQ(Format("%@", CFSTR("Safari")), "Safari");
  EXPECT_EQ(Format("[%@]", static_cast<CFStringRef>(nullptr)), "[(null)]");
  EXPECT_EQ(Format("Engine Starting %@", CFSTR("1.0")), "Engine Starting 1.0");
  EXPECT_EQ(Format("'%@'", CFSTR("it'\"'\"'s")), "'it'\"'\"'s'");
  EXPECT_EQ(Format("%8@|%-8@|", CFSTR("ab"), CFSTR("cd")), "      ab|cd      |");
  EXPECT_EQ(Format("%.2@", CFSTR("abcdef")), "ab");
  OwnedMutableString m = qvtest::MakeMutable("mutable");
  EXPECT_EQ(Format("%@", m.get()), "mutable");
  // A non-string prints its description.
  const int32_t seven = 7;
  qvtest::Owned<CFNumberRef> number(CFNumberCreate(nullptr, kCFNumberSInt32Type, &seven));
  OwnedString numberDescription(CFCopyDescription(number));
  EXPECT_EQ(Format("%@", number.get()), Text(numberDescription));

  EXPECT_EQ(Format("%s", "caf\xC3\xA9"), "caf\xC3\xA9");
  EXPECT_EQ(Format("%s", static_cast<const char*>(nullptr)), "(null)");
  EXPECT_EQ(Format("%6s|%-6s|", "ab", "cd"), "    ab|cd    |");
  EXPECT_EQ(Format("%.3s", "abcdef"), "abc");
  const char unterminated[3] = {'x', 'y', 'z'};
  EXPECT_EQ(Format("%.2s", unterminated), "xy");
  const UniChar units[] = {'u', 0xE9, 0};
  EXPECT_EQ(Format("%S", units), "u\xC3\xA9");
  EXPECT_EQ(Format("%S", static_cast<const UniChar*>(nullptr)), "(null)");
  EXPECT_EQ(Format("%C", 0x20AC), "\xE2\x82\xAC");
  EXPECT_EQ(Format("%c%c", 'o', 'k'), "ok");
  EXPECT_EQ(Format("%3c|", 'x'), "  x|");
  EXPECT_EQ(Format("%lc", 0x1F600), "\xF0\x9F\x98\x80");
  EXPECT_EQ(Format("%ls", L"w\u00E9"), "w\xC3\xA9");
  EXPECT_EQ(Format("%p", static_cast<void*>(nullptr)), "0x0");
  EXPECT_EQ(Format("%p", reinterpret_cast<void*>(0x1234)), "0x1234");
}

TEST(CFStringFormat, PercentAndUnknownConversions) {
  EXPECT_EQ(Format("100%%"), "100%");
  EXPECT_EQ(Format("%d%%", 50), "50%");
  EXPECT_EQ(Format("50%"), "50%");
  EXPECT_EQ(Format("%k and %d", 3), "%k and 3");
  EXPECT_EQ(Format("%5k"), "%5k");
  EXPECT_EQ(Format("no conversions"), "no conversions");
  EXPECT_EQ(Format(""), "");
  int stored = -1;
  EXPECT_EQ(Format("ab%ncd", &stored), "abcd");
  EXPECT_EQ(stored, -1);  // never written through
}

TEST(CFStringFormat, PositionalArguments) {
  EXPECT_EQ(Format("%2$@ %1$@", CFSTR("world"), CFSTR("hello")), "hello world");
  EXPECT_EQ(Format("%2$d-%1$d-%2$d", 1, 2), "2-1-2");
  EXPECT_EQ(Format("%1$@ has %2$ld items costing %3$.2f", CFSTR("cart"), 3L, 9.5), "cart has 3 items costing 9.50");
  EXPECT_EQ(Format("%3$.2f %1$s %2$lld", "x", 5LL, 1.25), "1.25 x 5");
  EXPECT_EQ(Format("%1$*2$d|", 7, 4), "   7|");
  EXPECT_EQ(Format("%2$.*1$f", 1, 2.25), "2.2");
}

TEST(CFStringFormat, AppendFormatAddsToTheEnd) {
  OwnedMutableString m = qvtest::MakeMutable("Count: ");
  CFStringAppendFormat(m, nullptr, CFSTR("%d of %@"), 3, CFSTR("five"));
  EXPECT_EQ(Text(m), "Count: 3 of five");
  CFStringAppendFormat(m, nullptr, CFSTR("%%"));
  EXPECT_EQ(Text(m), "Count: 3 of five%");
}

TEST(CFStringFormat, WideAndLongOutput) {
  const std::string expected = std::string(299, ' ') + "1";
  EXPECT_EQ(Format("%300d", 1), expected);
  const std::string text(5000, 'y');
  EXPECT_EQ(Format("<%s>", text.c_str()), "<" + text + ">");
  EXPECT_EQ(Format("\xC3\xA9%d\xF0\x9F\x98\x80", 1), "\xC3\xA9" "1\xF0\x9F\x98\x80");  // literal text kept whole
  EXPECT_EQ(CFStringCreateWithFormat(nullptr, nullptr, nullptr), nullptr);
}

}  // namespace
