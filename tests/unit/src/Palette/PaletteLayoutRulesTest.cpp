// The layout rules of the palette parts and the placing of a resized palette on its screen.
#include <gtest/gtest.h>

#include "Palette/PaletteLayoutRules.h"

using namespace qvpalette;

namespace {

TEST(PaletteLayoutRules, EachRulePlacesASpanWhenItsEnclosureChanges) {
  // A span from 20, 30 long, in an enclosure 100 long that becomes 60 (or 200).
  const struct {
    CoordRule rule;
    float newSize;
    Span expected;
  } cases[] = {
      {CoordRule::Fixed, 60, {20, 30}},
      {CoordRule::Stretch, 60, {20, -10}},
      {CoordRule::Stretch, 200, {20, 130}},
      {CoordRule::MoveWithEnd, 60, {-20, 30}},
      {CoordRule::Scale, 200, {40, 60}},
      {CoordRule::Scale, 50, {10, 15}},
      {CoordRule::MoveWithEndShrink10, 60, {-10, 20}},
      {CoordRule::StretchPlus10, 60, {20, 0}},
      {CoordRule::Inset2, 60, {2, 56}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.rule));
    EXPECT_EQ(ApplyCoordRule(c.rule, {20, 30}, 100, c.newSize), c.expected);
  }
}

TEST(PaletteLayoutRules, TheIconTileLayoutMeetsAtTheTitleBar) {
  // The form's title bar and background in a 90-high window, laid out for a 62-high tile.
  const Span titleBar = ApplyCoordRule(CoordRule::MoveWithEndShrink10, {70, 20}, 90, 62);
  const Span background = ApplyCoordRule(CoordRule::StretchPlus10, {0, 70}, 90, 62);
  EXPECT_EQ(background.start + background.length, titleBar.start);
  EXPECT_EQ(titleBar.start + titleBar.length, 62);
}

TEST(PaletteLayoutRules, AResizedSpanKeepsTheProportionOfItsGaps) {
  const struct {
    const char* what;
    double low, high, start, end, size, expected;
  } cases[] = {
      {"a quarter of the free space before", 0, 1000, 200, 400, 400, 150},
      {"at the low end stays there", 0, 1000, 0, 52, 300, 0},
      {"at the high end stays there", 0, 1000, 948, 1000, 300, 700},
      {"larger than the range is clamped to the low end", 0, 1000, 10, 60, 1200, 0},
      // Gaps of -20 and +20 cancel: there is no proportion to keep.
      {"as large as the range but offset", 0, 1000, -20, 980, 500, 0},
      {"as large as the range, offset the other way", 0, 1000, 20, 1020, 500, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_DOUBLE_EQ(PlaceKeepingGapRatio(c.low, c.high, c.start, c.end, c.size), c.expected);
  }
}

TEST(PaletteLayoutRules, ATileInTheBottomRightCornerOpensUpAndLeftOnItsScreen) {
  const std::vector<ScreenArea> screens = {{CGRectMake(0, 0, 1920, 1080), CGRectMake(0, 0, 1920, 1050)}};
  const CGRect tile = CGRectMake(1920 - 52, 0, 52, 62);
  const CGRect list = ScaleFrameToSize(tile, CGSizeMake(300, 400), screens);
  EXPECT_DOUBLE_EQ(list.origin.x, 1920 - 300);
  EXPECT_DOUBLE_EQ(list.origin.y, 0);
  EXPECT_DOUBLE_EQ(list.size.width, 300);
  // Near the top it opens downwards, staying below the panel.
  const CGRect high = ScaleFrameToSize(CGRectMake(500, 1050 - 62, 52, 62), CGSizeMake(300, 400), screens);
  EXPECT_DOUBLE_EQ(high.origin.y + high.size.height, 1050);
}

}  // namespace
