// Where the switcher's panel goes on a table of screens and pointer positions, in bottom-left
// coordinates: the screen under the pointer, the margin, the centre and the clamping.
#include <gtest/gtest.h>

#include "ProgramSwitcher/PSPlacement.h"

namespace {

using qvdesktop::Point;
using qvdesktop::Rect;
using qvdesktop::Screen;

// A 1000x800 primary screen with a 40-pixel panel at its top, and a 600x400 screen to its right
// whose top edge is level with the primary's.
const std::vector<Screen> kScreens = {
    {"primary", {0, 0, 1000, 800}, {0, 40, 1000, 760}, true},
    {"right", {1000, 0, 600, 400}, {1000, 0, 600, 400}, false},
};

void ExpectRect(const CGRect& inRect, double x, double y, double w, double h) {
  EXPECT_DOUBLE_EQ(inRect.origin.x, x);
  EXPECT_DOUBLE_EQ(inRect.origin.y, y);
  EXPECT_DOUBLE_EQ(inRect.size.width, w);
  EXPECT_DOUBLE_EQ(inRect.size.height, h);
}

TEST(PSPlacementTest, TheScreenUnderThePointerGivesTheAreaAndTheCentre) {
  const struct {
    const char* what;
    Point pointer;
    bool underMouse;
    CGRect available;
    CGPoint center;
  } cases[] = {
      // The primary's visible frame runs from y 0 to 760 measured from its bottom.
      {"primary, centred high", {500, 500}, false, {{10, 10}, {980, 740}}, {500, 10 + 740 * 0.7}},
      {"primary, under the pointer", {300, 100}, true, {{10, 10}, {980, 740}}, {300, 700}},
      // The right screen's bottom lies 400 above the primary's bottom.
      {"right screen", {1200, 50}, false, {{1010, 410}, {580, 380}}, {1300, 410 + 380 * 0.7}},
      {"right screen, under the pointer", {1200, 50}, true, {{1010, 410}, {580, 380}}, {1200, 750}},
      {"outside every screen: the primary", {1200, 600}, false, {{10, 10}, {980, 740}}, {500, 10 + 740 * 0.7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const PSDisplayArea area = PSChooseDisplayArea(kScreens, c.pointer, c.underMouse);
    ExpectRect(area.available, c.available.origin.x, c.available.origin.y, c.available.size.width,
               c.available.size.height);
    EXPECT_DOUBLE_EQ(area.center.x, c.center.x);
    EXPECT_DOUBLE_EQ(area.center.y, c.center.y);
  }
}

TEST(PSPlacementTest, ThePanelStaysInsideTheAreaAndItsLeftAndTopEdgesWinWhenTooLarge) {
  const PSDisplayArea area{{{10, 10}, {980, 740}}, {500, 400}};
  ExpectRect(PSPanelFrame(area, {200, 100}), 400, 350, 200, 100);
  // Centred near a corner of the area: pushed back inside.
  ExpectRect(PSPanelFrame({area.available, {980, 20}}, {200, 100}), 790, 10, 200, 100);
  ExpectRect(PSPanelFrame({area.available, {15, 745}}, {200, 100}), 10, 650, 200, 100);
  // Larger than the area: the left edge and the top edge of the area.
  ExpectRect(PSPanelFrame(area, {1200, 900}), 10, 750 - 900, 1200, 900);
}

}  // namespace
