// Screens: their frames from RandR and their visible frames without the panels, from the work
// area on one screen and from the panels' struts per screen on several.
#include <gmock/gmock.h>

#include "support/DesktopTestSupport.h"
#include "desktop/x11/ScreenGeometry.h"

namespace qvdesktop::test {
namespace {

using x11::Strut;
using x11::VisibleFrames;

struct VisibleFrameCase {
  const char* what;
  std::vector<Rect> screens;
  std::optional<Rect> workArea;
  std::vector<Strut> struts;
  std::vector<Rect> expected;
};

TEST(ScreenGeometryTest, VisibleFramesLeaveOutWhatPanelsReserve) {
  const Size root{2560, 1024};
  const Rect left{0, 0, 1280, 1024}, right{1280, 0, 1280, 1024};
  const VisibleFrameCase cases[] = {
      {"one screen: the work area", {{0, 0, 1280, 1024}}, Rect{0, 30, 1280, 994}, {}, {{0, 30, 1280, 994}}},
      {"one screen without a work area", {{0, 0, 1280, 1024}}, std::nullopt, {}, {{0, 0, 1280, 1024}}},
      {"two screens: a top panel on the right one only",
       {left, right},
       Rect{0, 30, 2560, 994},  // spans both, so it is not used
       {Strut{0, 0, 30, 0, 0, 0, 0, 0, 1280, 2559, 0, 0}},
       {left, {1280, 30, 1280, 994}}},
      {"two screens: a left panel on the left one and a bottom panel across both",
       {left, right},
       std::nullopt,
       {Strut{48, 0, 0, 0, 0, 1023, 0, 0, 0, 0, 0, 0}, Strut{0, 0, 0, 24, 0, 0, 0, 0, 0, 0, 0, 2559}},
       {{48, 0, 1232, 1000}, {1280, 0, 1280, 1000}}},
      {"two screens: a right panel belongs to the right screen",
       {left, right},
       std::nullopt,
       {Strut{0, 64, 0, 0, 0, 0, 0, 1023, 0, 0, 0, 0}},
       {left, {1280, 0, 1216, 1024}}},
  };
  for (const VisibleFrameCase& c : cases)
    EXPECT_EQ(VisibleFrames(c.screens, c.workArea, c.struts, root), c.expected) << c.what;
}

class X11ScreensTest : public X11DesktopTest {
 protected:
  void TearDown() override {
    if (mSplit) {
      RunProgram("xrandr", {"--delmonitor", "left"});
      RunProgram("xrandr", {"--delmonitor", "right"});
    }
    X11DesktopTest::TearDown();
  }
  bool mSplit = false;
};

TEST_F(X11ScreensTest, ScreensAndTheirVisibleFrames) {
  std::vector<Screen> screens = D().GetScreenList().Screens();
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_EQ(screens[0].frame, (Rect{0, 0, 1280, 1024}));
  EXPECT_EQ(screens[0].visibleFrame, screens[0].frame);
  EXPECT_TRUE(screens[0].primary);

  int changes = 0;
  Subscription s = D().GetScreenList().Observe([&] { ++changes; });
  TestClient panel(ClientOptions().DockTop(30));
  ASSERT_TRUE(WaitUntil([&] { return D().GetScreenList().Screens()[0].visibleFrame == Rect{0, 30, 1280, 994}; }));
  EXPECT_TRUE(WaitUntil([&] { return changes > 0; }));

  // Two screens side by side; the panel is moved to the right one.
  ASSERT_EQ(RunProgram("xrandr", {"--setmonitor", "left", "640/169x1024/271+0+0", "screen"}), 0);
  ASSERT_EQ(RunProgram("xrandr", {"--setmonitor", "right", "640/169x1024/271+640+0", "none"}), 0);
  mSplit = true;
  WindowId dock = panel.Window("dock");
  ASSERT_NE(dock, kNoWindow);
  OtherClient other;
  const uint32_t strut[12] = {0, 0, 30, 0, 0, 0, 0, 0, 640, 1279, 0, 0};
  xcb_change_property(other.Raw(), XCB_PROP_MODE_REPLACE, dock, other.Atom("_NET_WM_STRUT_PARTIAL"), XCB_ATOM_CARDINAL,
                      32, 12, strut);
  other.Sync();
  const std::vector<Rect> expected = {{0, 0, 640, 1024}, {640, 30, 640, 994}};
  auto visible = [&] {
    std::vector<Rect> frames;
    for (const Screen& screen : D().GetScreenList().Screens()) frames.push_back(screen.visibleFrame);
    return frames;
  };
  EXPECT_TRUE(WaitUntil([&] { return visible() == expected; })) << [&] {
    std::string text;
    for (const Screen& screen : D().GetScreenList().Screens())
      text += screen.name + " " + std::to_string(screen.frame.x) + "," + std::to_string(screen.frame.y) + " " +
              std::to_string(screen.frame.width) + "x" + std::to_string(screen.frame.height) + " visible " +
              std::to_string(screen.visibleFrame.x) + "," + std::to_string(screen.visibleFrame.y) + " " +
              std::to_string(screen.visibleFrame.width) + "x" + std::to_string(screen.visibleFrame.height) + "; ";
    return text;
  }();
  screens = D().GetScreenList().Screens();
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_EQ(screens[0].name, "left");
  EXPECT_TRUE(screens[0].primary);
  EXPECT_EQ(screens[1].frame, (Rect{640, 0, 640, 1024}));
}

}  // namespace
}  // namespace qvdesktop::test
