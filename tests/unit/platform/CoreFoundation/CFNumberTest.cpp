#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "CoreFoundation/CoreFoundation.h"

namespace {

CFNumberRef MakeInt(SInt64 v) { return CFNumberCreate(nullptr, kCFNumberSInt64Type, &v); }
CFNumberRef MakeDouble(double v) { return CFNumberCreate(nullptr, kCFNumberFloat64Type, &v); }

TEST(CFNumber, KeepsItsStoredType) {
  SInt16 s = 7;
  float f = 1.5f;
  CFNumberRef a = CFNumberCreate(nullptr, kCFNumberShortType, &s);
  CFNumberRef b = CFNumberCreate(nullptr, kCFNumberFloatType, &f);
  EXPECT_EQ(CFNumberGetType(a), kCFNumberSInt16Type);
  EXPECT_FALSE(CFNumberIsFloatType(a));
  EXPECT_EQ(CFNumberGetType(b), kCFNumberFloat32Type);
  EXPECT_TRUE(CFNumberIsFloatType(b));
  CFRelease(a);
  CFRelease(b);
}

TEST(CFNumber, ConversionsReportExactness) {
  struct Case {
    bool isFloat;
    SInt64 i;
    double d;
    CFNumberType to;
    bool exact;
    double expected;
  } cases[] = {
      {false, 4294967295LL, 0, kCFNumberSInt32Type, false, -1},  // truncated into 32 bits
      {false, 65535, 0, kCFNumberSInt16Type, false, -1},
      {false, 32767, 0, kCFNumberSInt16Type, true, 32767},
      {false, -5, 0, kCFNumberSInt8Type, true, -5},
      {true, 0, 2.0, kCFNumberSInt32Type, true, 2},
      {true, 0, 2.5, kCFNumberSInt32Type, false, 2},
      {true, 0, 0.1, kCFNumberFloat32Type, false, static_cast<double>(0.1f)},
      {true, 0, 0.5, kCFNumberFloat32Type, true, 0.5},
      {false, (1LL << 53) + 1, 0, kCFNumberFloat64Type, false, static_cast<double>((1LL << 53) + 1)},
      {false, 1LL << 53, 0, kCFNumberFloat64Type, true, static_cast<double>(1LL << 53)},
  };
  for (const Case& c : cases) {
    CFNumberRef n = c.isFloat ? MakeDouble(c.d) : MakeInt(c.i);
    double got = 0;
    bool exact = false;
    switch (c.to) {
      case kCFNumberSInt8Type: { SInt8 v; exact = CFNumberGetValue(n, c.to, &v); got = v; break; }
      case kCFNumberSInt16Type: { SInt16 v; exact = CFNumberGetValue(n, c.to, &v); got = v; break; }
      case kCFNumberSInt32Type: { SInt32 v; exact = CFNumberGetValue(n, c.to, &v); got = v; break; }
      case kCFNumberFloat32Type: { float v; exact = CFNumberGetValue(n, c.to, &v); got = v; break; }
      case kCFNumberFloat64Type: { double v; exact = CFNumberGetValue(n, c.to, &v); got = v; break; }
    }
    EXPECT_EQ(exact, c.exact) << c.i << " " << c.d << " -> " << c.to;
    EXPECT_EQ(got, c.expected) << c.i << " " << c.d << " -> " << c.to;
    CFRelease(n);
  }
}

TEST(CFNumber, EqualityAndHashAcrossTypes) {
  CFNumberRef one = MakeInt(1);
  CFNumberRef oneReal = MakeDouble(1.0);
  CFNumberRef half = MakeDouble(0.5);
  EXPECT_TRUE(CFEqual(one, oneReal));
  EXPECT_EQ(CFHash(one), CFHash(oneReal));
  EXPECT_FALSE(CFEqual(one, half));
  // A boolean is not a number, whatever its value.
  EXPECT_FALSE(CFEqual(one, kCFBooleanTrue));
  EXPECT_NE(CFGetTypeID(kCFBooleanTrue), CFNumberGetTypeID());
  EXPECT_TRUE(CFEqual(kCFNumberNaN, kCFNumberNaN));
  EXPECT_EQ(CFNumberCompare(half, one, nullptr), kCFCompareLessThan);
  CFRelease(one);
  CFRelease(oneReal);
  CFRelease(half);
}

TEST(CFBoolean, ConstantsAreImmortal) {
  CFIndex before = CFGetRetainCount(kCFBooleanTrue);
  CFRelease(kCFBooleanTrue);
  CFRelease(kCFBooleanTrue);
  EXPECT_EQ(CFGetRetainCount(kCFBooleanTrue), before);
  EXPECT_TRUE(CFBooleanGetValue(kCFBooleanTrue));
  EXPECT_FALSE(CFBooleanGetValue(kCFBooleanFalse));
}

}  // namespace
