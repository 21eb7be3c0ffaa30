// The window action on a real window manager: a test client's front window is moved, resized,
// centred on the screen and minimised and restored by the action, as the window manager
// reports its frame and state afterwards.
#include <gtest/gtest.h>

#include <memory>

#include "Actions/AManipulateWindow.h"
#include "support/DesktopTestSupport.h"

namespace qvdesktop::test {
namespace {

class WindowActionOnDesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    auto desktop = x11::X11Desktop::Connect("", error);
    ASSERT_TRUE(desktop) << error;
    mDesktop = desktop.get();
    SetCurrentDesktop(std::move(desktop));
  }
  void TearDown() override { SetCurrentDesktop(nullptr); }

  static float Run(SInt32 inAction, SInt32 inH = 0, SInt32 inV = 0) {
    AManipulateWindow action;
    action.SetAction(inAction);
    action.SetHorizontalAndVertical(inH, inV);
    return action.DoAction();
  }
  Rect FrameOf(WindowId inWindow) { return mDesktop->GetWindowList().Frame(inWindow).value_or(Rect{}); }
  bool FrameBecomes(WindowId inWindow, const Rect& inFrame) {
    const bool reached = WaitUntil([&] { return FrameOf(inWindow) == inFrame; });
    const Rect f = FrameOf(inWindow);
    EXPECT_TRUE(reached) << f.x << "," << f.y << " " << f.width << "x" << f.height;
    return reached;
  }
  bool Minimized(WindowId inWindow) {
    const std::optional<WindowInfo> info = mDesktop->GetWindowList().Window(inWindow);
    return info && info->state.minimized;
  }

  Desktop* mDesktop = nullptr;
};

TEST_F(WindowActionOnDesktopTest, TheFrontWindowIsMovedResizedCentredAndMinimised) {
  TestClient client(ClientOptions({"Target"}));
  const WindowId window = client.Window("Target");
  ASSERT_NE(window, kNoWindow);
  ASSERT_TRUE(WaitUntil([&] { return mDesktop->GetWindowList().Window(window).has_value(); }));
  std::optional<bool> active;
  mDesktop->GetWindowActions().Activate(window, 2.0, [&](bool inConfirmed) { active = inConfirmed; });
  ASSERT_TRUE(WaitUntil([&] { return active.has_value(); }, 4000) && *active);
  ASSERT_TRUE(WaitUntil([&] { return mDesktop->GetApplicationList().FrontApplication().pid == client.Pid(); }));

  EXPECT_EQ(Run(AManipulateWindow::kMoveWindowTo, 100, 120), 5.0f);
  FrameBecomes(window, {100, 120, FrameOf(window).width, FrameOf(window).height});
  EXPECT_EQ(Run(AManipulateWindow::kResizeWindowTo, 400, 300), 5.0f);
  FrameBecomes(window, {100, 120, 400, 300});
  Run(AManipulateWindow::kResizeWindowByPercent, 50, 50);
  FrameBecomes(window, {100, 120, 200, 150});
  Run(AManipulateWindow::kMoveWindowBy, 10, -5);
  FrameBecomes(window, {110, 115, 200, 150});

  const Rect screen = mDesktop->GetScreenList().Screens().front().frame;
  Run(AManipulateWindow::kCenterWindow);
  FrameBecomes(window, {screen.x + (screen.width - 200) / 2, screen.y + (screen.height - 150) / 2, 200, 150});

  Run(AManipulateWindow::kMinimizeWindow);
  EXPECT_TRUE(WaitUntil([&] { return Minimized(window); }));
  // Minimised, it is still the front application's, and the same action restores it.
  Run(AManipulateWindow::kMinimizeWindow);
  EXPECT_TRUE(WaitUntil([&] { return !Minimized(window); }));
}

}  // namespace
}  // namespace qvdesktop::test
