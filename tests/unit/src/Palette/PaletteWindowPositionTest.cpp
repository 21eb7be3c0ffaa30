// Stored palette frames and pulling a frame back onto a screen, on plain numbers.
#include <gtest/gtest.h>

#include "CFMethods/CFContainer.h"
#include "CoreFoundation/CFNumber.h"
#include "CoreFoundation/CFString.h"
#include "Palette/PaletteWindowPosition.h"

using namespace qvpalette;

namespace {

constexpr double kScreenHeight = 1080;

SInt32 Edge(CFDictionaryRef inDictionary, const char* inKey) {
  CFCS key(CFStringCreateWithCString(kCFAllocatorDefault, inKey, kCFStringEncodingUTF8));
  auto number = static_cast<CFNumberRef>(CFDictionaryGetValue(inDictionary, key.Get()));
  SInt32 value = 0;
  EXPECT_TRUE(number && CFNumberGetValue(number, kCFNumberSInt32Type, &value)) << inKey;
  return value;
}

void ExpectRect(const CGRect& inActual, double x, double y, double w, double h) {
  EXPECT_DOUBLE_EQ(inActual.origin.x, x);
  EXPECT_DOUBLE_EQ(inActual.origin.y, y);
  EXPECT_DOUBLE_EQ(inActual.size.width, w);
  EXPECT_DOUBLE_EQ(inActual.size.height, h);
}

TEST(PaletteWindowFrame, IsStoredFromTheTopLeftOfTheFirstScreenAndReadBack) {
  const CGRect frame = CGRectMake(100.7, 200.2, 150, 90);
  CFContainer<CFMutableDictionaryRef> stored(CreateWindowFrameDictionary(frame, kScreenHeight));
  EXPECT_EQ(Edge(stored.Get(), "left"), 100);
  EXPECT_EQ(Edge(stored.Get(), "right"), 250);
  EXPECT_EQ(Edge(stored.Get(), "bottom"), 879);  // 1080 - 200.2, toward zero
  EXPECT_EQ(Edge(stored.Get(), "top"), 789);
  CGRect read{};
  ASSERT_TRUE(GetWindowFrameFromDictionary(stored.Get(), kScreenHeight, read));
  ExpectRect(read, 100, 201, 150, 90);
}

TEST(PaletteWindowFrame, EdgesBeyondSixteenBitsDoNotSurvive) {
  const CGRect frame = CGRectMake(40000, -100, 150, 90);
  CFContainer<CFMutableDictionaryRef> stored(CreateWindowFrameDictionary(frame, kScreenHeight));
  EXPECT_EQ(Edge(stored.Get(), "left"), 40000 - 65536);
  CGRect read{};
  ASSERT_TRUE(GetWindowFrameFromDictionary(stored.Get(), kScreenHeight, read));
  EXPECT_NE(read.origin.x, frame.origin.x);
  EXPECT_DOUBLE_EQ(read.origin.y, -100);
  EXPECT_DOUBLE_EQ(read.size.width, 150);
}

TEST(PaletteWindowFrame, AnythingButACompleteDictionaryIsIgnored) {
  CFContainer<CFMutableDictionaryRef> partial(CreateWindowFrameDictionary(CGRectMake(1, 2, 3, 4), kScreenHeight));
  CFDictionaryRemoveValue(partial.Get(), CFSTR("right"));
  CFContainer<CFMutableDictionaryRef> wrongType(CreateWindowFrameDictionary(CGRectMake(1, 2, 3, 4), kScreenHeight));
  CFDictionarySetValue(wrongType.Get(), CFSTR("top"), CFSTR("12"));
  const CFTypeRef values[] = {NULL, CFSTR("frame"), partial.Get(), wrongType.Get()};
  for (CFTypeRef value : values) {
    CGRect read = CGRectMake(7, 7, 7, 7);
    EXPECT_FALSE(GetWindowFrameFromDictionary(value, kScreenHeight, read));
    ExpectRect(read, 7, 7, 7, 7);
  }
}

TEST(PaletteWindowFrame, IsPulledIntoTheVisibleFrameOfItsScreen) {
  // Two screens side by side; the first has a 30-point panel at its top.
  const std::vector<ScreenArea> screens = {
      {CGRectMake(0, 0, 1920, 1080), CGRectMake(0, 0, 1920, 1050)},
      {CGRectMake(1920, 0, 1280, 1024), CGRectMake(1920, 0, 1280, 1024)},
  };
  const struct {
    const char* what;
    CGRect frame;
    CGRect expected;
  } cases[] = {
      {"inside stays", CGRectMake(100, 100, 150, 90), CGRectMake(100, 100, 150, 90)},
      {"under the panel comes down", CGRectMake(100, 1000, 150, 90), CGRectMake(100, 960, 150, 90)},
      {"below the bottom comes up", CGRectMake(100, -50, 150, 90), CGRectMake(100, 0, 150, 90)},
      {"off the right of the second screen", CGRectMake(3150, 500, 150, 90), CGRectMake(3050, 500, 150, 90)},
      {"top strip mostly on the second screen moves onto it", CGRectMake(1900, 900, 150, 90),
       CGRectMake(1920, 900, 150, 90)},
      {"wider and taller than the area keeps left and top inside", CGRectMake(-10, -10, 2000, 1200),
       CGRectMake(0, -150, 2000, 1200)},
      {"on no screen goes to the first", CGRectMake(5000, 5000, 150, 90), CGRectMake(1770, 960, 150, 90)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const CGRect moved = FrameMovedOntoScreen(c.frame, screens);
    ExpectRect(moved, c.expected.origin.x, c.expected.origin.y, c.expected.size.width, c.expected.size.height);
  }
}

}  // namespace
