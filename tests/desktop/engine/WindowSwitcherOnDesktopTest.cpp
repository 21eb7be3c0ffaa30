// The window switcher of the engine program on the test desktop, driven as a user does with
// XTest: two clients with three windows each (a normal window, a dialog and a utility window
// that is never listed). Control+Tab shows the front client's windows with the second one
// selected and releasing Control activates it; the right arrow moves to the other client; W and
// M close and minimise; Escape changes nothing; after each the keyboard is free again.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/DesktopTestSupport.h"
#include "support/EngineOnDesktopTestSupport.h"

namespace {

using qvdesktop::test::ActiveWindow;
using qvdesktop::test::CanGrabKeyboard;
using qvdesktop::test::ClientOptions;
using qvdesktop::test::EngineHUDOnDesktop;
using qvdesktop::test::EngineOnDesktop;
using qvdesktop::test::RunFor;
using qvdesktop::test::Shoot;
using qvdesktop::test::TestClient;
using qvdesktop::test::WaitUntil;
using qvdesktop::test::WindowState;

// Evdev codes of the keys used.
constexpr uint16_t kControl = 29, kTab = 15, kEscape = 1, kRight = 106, kW = 17, kM = 50;
const char* const kShowsPrefix = "Window switcher shows ";

class WindowSwitcherOnDesktop : public EngineHUDOnDesktop {
 protected:
  // Beta's windows are made active first, then Alpha's: Alpha is in front. The window manager
  // keeps each client's dialog above its main window, so the dialog is front-most and the main
  // window second.
  void SetUp() override {
    EngineOnDesktop::SetUp();
    for (const char* name : {"QvAlpha", "QvBeta"}) InstallClientEntry(name);
    mEngine = Start();
    ASSERT_TRUE(WaitForLogLine("Engine Started"));
    for (const std::string name : {"Alpha", "Beta"}) {
      const std::string main = name + " main", dialog = name + " dialog", palette = name + " palette";
      mClients[name] = std::make_unique<TestClient>(ClientOptions({main, dialog, palette})
                                                        .Class("qv" + name, "Qv" + name)
                                                        .WindowType(dialog, "dialog")
                                                        .WindowType(palette, "utility"));
      for (const std::string& title : {main, dialog, palette}) {
        mWindows[title] = mClients[name]->Window(title);
        ASSERT_NE(mWindows[title], qvdesktop::kNoWindow) << title;
      }
    }
    ASSERT_TRUE(WaitForLaunches(2));
    ASSERT_NO_FATAL_FAILURE(
        ActivateInTurn({"Beta palette", "Beta dialog", "Beta main", "Alpha palette", "Alpha dialog", "Alpha main"}, 200));
  }
  void TearDown() override {
    StopEngine({kControl});
    EngineOnDesktop::TearDown();
  }

  void Key(uint16_t inKey) {
    Tap(inKey);
    RunFor(200);
  }
  // Holds Control and types Tab; waits until the HUD has shown its list.
  std::string Open() {
    return TypeAndWaitForShown([&] {
      mOther.PostEvdevKey(kControl, true);
      Tap(kTab);
    }, kShowsPrefix);
  }
  void ReleaseControl() { mOther.PostEvdevKey(kControl, false); }
};

TEST_F(WindowSwitcherOnDesktop, ControlTabSwitchesWindowsMovesToTheOtherClientClosesMinimisesAndEscapes) {
  EXPECT_EQ(Open(), "Alpha dialog, Alpha main; selected Alpha main");
  EXPECT_FALSE(CanGrabKeyboard(mOther)) << "the HUD holds the keyboard while it shows";
  Shoot(mOther, "window-switcher-open");
  ReleaseControl();
  EXPECT_TRUE(BecomesActive("Alpha main"));
  EXPECT_EQ(Count("Ignoring window with Subrole AXFloatingWindow"), 1);
  ExpectKeyboardFree();

  {
    SCOPED_TRACE("the right arrow moves to the other client");
    EXPECT_EQ(Open(), "Alpha dialog, Alpha main; selected Alpha main");
    Key(kRight);
    Shoot(mOther, "window-switcher-other-client");
    ReleaseControl();
    EXPECT_TRUE(BecomesActive("Beta main"));
    ExpectKeyboardFree();
  }
  {
    SCOPED_TRACE("Escape changes nothing");
    EXPECT_EQ(Open(), "Beta dialog, Beta main; selected Beta main");
    Key(kW);
    Key(kEscape);
    ReleaseControl();
    RunFor(500);
    EXPECT_EQ(ActiveWindow(mOther), mWindows["Beta main"]);
    for (const auto& [title, window] : mWindows) EXPECT_EQ(WindowState(mOther, window), 1u) << title;
    ExpectKeyboardFree();
  }
  {
    SCOPED_TRACE("W closes the selected window; the activation goes to the window that stays");
    EXPECT_EQ(Open(), "Beta dialog, Beta main; selected Beta main");
    Key(kW);
    ReleaseControl();
    EXPECT_TRUE(mClients["Beta"]->WaitForLine("close Beta%20main"));
    EXPECT_TRUE(BecomesActive("Beta dialog"));
    ExpectKeyboardFree();
  }
  {
    SCOPED_TRACE("M minimises a window");
    EXPECT_EQ(Open(), "Beta dialog; selected Beta dialog");
    Key(kM);
    ReleaseControl();
    EXPECT_TRUE(WaitUntil([&] { return WindowState(mOther, mWindows["Beta dialog"]) == 3; })) << "iconified";
    EXPECT_TRUE(mClients["Beta"]->IsRunning());
    ExpectKeyboardFree();
  }
}

}  // namespace
