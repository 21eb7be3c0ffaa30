#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreFoundation/CoreFoundation.h"

namespace {

// Counts retains and releases of raw values, to check what the callbacks see.
struct Counter {
  static inline int retains = 0;
  static inline int releases = 0;
  static const void* Retain(CFAllocatorRef, const void* v) {
    ++retains;
    return v;
  }
  static void Release(CFAllocatorRef, const void*) { ++releases; }
};

TEST(CFArray, TypeCallbacksRetainWhatTheyHold) {
  CFDataRef value = CFDataCreate(nullptr, reinterpret_cast<const UInt8*>("x"), 1);
  CFMutableArrayRef a = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  CFArrayAppendValue(a, value);
  CFArrayAppendValue(a, value);
  EXPECT_EQ(CFGetRetainCount(value), 3);
  CFArraySetValueAtIndex(a, 0, value);  // replacing an element by itself keeps it alive
  EXPECT_EQ(CFGetRetainCount(value), 3);
  CFArrayRemoveValueAtIndex(a, 0);
  EXPECT_EQ(CFGetRetainCount(value), 2);
  CFRelease(a);
  EXPECT_EQ(CFGetRetainCount(value), 1);
  CFRelease(value);
}

TEST(CFArray, NullCallbacksHoldRawPointersComparedByAddress) {
  int x = 1, y = 1;
  CFMutableArrayRef a = CFArrayCreateMutable(nullptr, 0, nullptr);
  CFArrayAppendValue(a, &x);
  EXPECT_EQ(CFArrayGetFirstIndexOfValue(a, CFRangeMake(0, 1), &x), 0);
  EXPECT_EQ(CFArrayGetFirstIndexOfValue(a, CFRangeMake(0, 1), &y), kCFNotFound);
  CFRelease(a);
}

TEST(CFArray, RetainCallbackResultIsWhatIsStored) {
  static int stored = 42;
  CFArrayCallBacks cb = {0, [](CFAllocatorRef, const void*) -> const void* { return &stored; }, nullptr, nullptr,
                         nullptr};
  int input = 0;
  CFMutableArrayRef a = CFArrayCreateMutable(nullptr, 0, &cb);
  CFArrayAppendValue(a, &input);
  EXPECT_EQ(CFArrayGetValueAtIndex(a, 0), &stored);
  CFRelease(a);
}

TEST(CFArray, SortIsStableAndCopiesPassThroughRetain) {
  Counter::retains = Counter::releases = 0;
  CFArrayCallBacks cb = {0, Counter::Retain, Counter::Release, nullptr, nullptr};
  const char* words[] = {"b2", "a1", "b1", "a2"};
  CFMutableArrayRef a = CFArrayCreateMutable(nullptr, 0, &cb);
  for (const char* w : words) CFArrayAppendValue(a, w);
  CFArraySortValues(a, CFRangeMake(0, 4),
                    [](const void* x, const void* y, void*) {
                      char cx = static_cast<const char*>(x)[0], cy = static_cast<const char*>(y)[0];
                      return cx < cy ? kCFCompareLessThan : (cx > cy ? kCFCompareGreaterThan : kCFCompareEqualTo);
                    },
                    nullptr);
  std::vector<std::string> order;
  for (CFIndex i = 0; i < 4; ++i) order.push_back(static_cast<const char*>(CFArrayGetValueAtIndex(a, i)));
  EXPECT_EQ(order, (std::vector<std::string>{"a1", "a2", "b2", "b1"}));
  CFMutableArrayRef copy = CFArrayCreateMutableCopy(nullptr, 0, a);
  EXPECT_EQ(Counter::retains, 8);
  CFRelease(copy);
  CFRelease(a);
  EXPECT_EQ(Counter::releases, 8);
}

TEST(CFDictionary, LooksUpByValueEqualityAndKeepsInsertionOrder) {
  CFMutableDictionaryRef d =
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  // Enough keys to move from the linear search to the hashed index.
  std::vector<CFNumberRef> keys;
  for (SInt64 i = 0; i < 100; ++i) {
    keys.push_back(CFNumberCreate(nullptr, kCFNumberSInt64Type, &i));
    CFDictionarySetValue(d, keys.back(), keys.back());
  }
  double probe = 57.0;
  CFNumberRef realKey = CFNumberCreate(nullptr, kCFNumberFloat64Type, &probe);
  EXPECT_EQ(CFDictionaryGetValue(d, realKey), keys[57]);  // 57.0 equals 57
  CFDictionaryRemoveValue(d, keys[10]);
  EXPECT_EQ(CFDictionaryGetCount(d), 99);
  EXPECT_FALSE(CFDictionaryContainsKey(d, keys[10]));
  EXPECT_TRUE(CFDictionaryContainsKey(d, keys[99]));
  std::vector<const void*> got(99);
  CFDictionaryGetKeysAndValues(d, got.data(), nullptr);
  EXPECT_EQ(got[9], keys[9]);
  EXPECT_EQ(got[10], keys[11]);

  CFDictionaryRef copy = CFDictionaryCreateCopy(nullptr, d);
  EXPECT_TRUE(CFEqual(copy, d));
  CFDictionarySetValue(d, keys[0], kCFBooleanTrue);
  EXPECT_FALSE(CFEqual(copy, d));
  CFRelease(copy);
  CFRelease(realKey);
  CFRelease(d);
  for (CFNumberRef k : keys) {
    EXPECT_EQ(CFGetRetainCount(k), 1);
    CFRelease(k);
  }
}

TEST(CFDictionary, NullCallbacksUsePointerIdentity) {
  int a = 1, b = 1;
  CFMutableDictionaryRef d = CFDictionaryCreateMutable(nullptr, 0, nullptr, nullptr);
  CFDictionarySetValue(d, &a, &b);
  EXPECT_EQ(CFDictionaryGetValue(d, &a), &b);
  EXPECT_EQ(CFDictionaryGetValue(d, &b), nullptr);
  CFRelease(d);
}

TEST(CFData, MutationAndEquality) {
  CFMutableDataRef d = CFDataCreateMutable(nullptr, 0);
  CFDataAppendBytes(d, reinterpret_cast<const UInt8*>("hello"), 5);
  CFDataReplaceBytes(d, CFRangeMake(1, 3), reinterpret_cast<const UInt8*>("EY"), 2);
  CFDataRef expected = CFDataCreate(nullptr, reinterpret_cast<const UInt8*>("hEYo"), 4);
  EXPECT_TRUE(CFEqual(d, expected));
  CFDataSetLength(d, 6);
  EXPECT_EQ(CFDataGetBytePtr(d)[5], 0);
  CFRelease(expected);
  CFRelease(d);
}

TEST(CFUUID, StringsAreUpperCaseAndRoundTrip) {
  CFUUIDRef u = CFUUIDCreate(nullptr);
  CFStringRef s = CFUUIDCreateString(nullptr, u);
  char text[64];
  ASSERT_TRUE(CFStringGetCString(s, text, sizeof text, kCFStringEncodingUTF8));
  std::string t(text);
  EXPECT_EQ(t.size(), 36u);
  for (char c : t) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || c == '-') << t;
  EXPECT_EQ(t[14], '4');
  CFUUIDRef back = CFUUIDCreateFromString(nullptr, s);
  EXPECT_TRUE(CFEqual(u, back));
  CFRelease(back);
  CFRelease(s);
  CFRelease(u);
}

TEST(CFDate, GregorianConversionsInUTC) {
  CFGregorianDate g = {2001, 1, 1, 0, 0, 0};
  EXPECT_EQ(CFGregorianDateGetAbsoluteTime(g, nullptr), 0.0);
  CFGregorianDate leap = {2024, 2, 29, 13, 45, 30};
  CFAbsoluteTime at = CFGregorianDateGetAbsoluteTime(leap, nullptr);
  CFGregorianDate back = CFAbsoluteTimeGetGregorianDate(at, nullptr);
  EXPECT_EQ(back.year, 2024);
  EXPECT_EQ(back.month, 2);
  EXPECT_EQ(back.day, 29);
  EXPECT_EQ(back.hour, 13);
  EXPECT_EQ(back.minute, 45);
  EXPECT_DOUBLE_EQ(back.second, 30);
  EXPECT_EQ(CFAbsoluteTimeGetDayOfWeek(at, nullptr), 4);  // a Thursday
  CFGregorianUnits oneMonth = {0, 1, 0, 0, 0, 0};
  CFGregorianDate jan31 = {2023, 1, 31, 0, 0, 0};
  CFGregorianDate feb = CFAbsoluteTimeGetGregorianDate(
      CFAbsoluteTimeAddGregorianUnits(CFGregorianDateGetAbsoluteTime(jan31, nullptr), nullptr, oneMonth), nullptr);
  EXPECT_EQ(feb.month, 2);
  EXPECT_EQ(feb.day, 28);
  EXPECT_FALSE(CFGregorianDateIsValid(CFGregorianDate{2023, 2, 29, 0, 0, 0}, kCFGregorianAllUnits));
}

}  // namespace
