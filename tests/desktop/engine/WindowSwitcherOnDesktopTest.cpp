// The window switcher of the engine program on the test desktop, driven as a user does with
// XTest: two clients with three windows each (a normal window, a dialog and a utility window
// that is never listed). Control+Tab shows the front client's windows with the second one
// selected and releasing Control activates it; the right arrow moves to the other client; W and
// M close and minimise; Escape changes nothing; after each the keyboard is free again.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "support/DesktopTestSupport.h"
#include "support/EngineOnDesktopTestSupport.h"

namespace {

using qvdesktop::test::ActivateAndWait;
using qvdesktop::test::ActiveWindow;
using qvdesktop::test::CanGrabKeyboard;
using qvdesktop::test::ClientOptions;
using qvdesktop::test::EngineOnDesktop;
using qvdesktop::test::OtherClient;
using qvdesktop::test::RunFor;
using qvdesktop::test::Shoot;
using qvdesktop::test::TestClient;
using qvdesktop::test::WaitUntil;
using qvdesktop::test::WindowState;

// Evdev codes of the keys used.
constexpr uint16_t kControl = 29, kTab = 15, kEscape = 1, kRight = 106, kW = 17, kM = 50;
const char* const kShowsPrefix = "Window switcher shows ";

class WindowSwitcherOnDesktop : public EngineOnDesktop {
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
    for (const char* title : {"Beta palette", "Beta dialog", "Beta main", "Alpha palette", "Alpha dialog", "Alpha main"}) {
      ASSERT_TRUE(ActivateAndWait(mOther, mWindows[title])) << title;
      RunFor(200);
    }
  }
  void TearDown() override {
    if (mEngine) {
      mOther.PostEvdevKey(kControl, false);
      mEngine->Signal(SIGTERM);
      EXPECT_EQ(mEngine->WaitForExit(10000), 0);
    }
    EngineOnDesktop::TearDown();
  }

  void Key(uint16_t inKey) {
    mOther.PostEvdevKey(inKey, true);
    mOther.PostEvdevKey(inKey, false);
    RunFor(200);
  }
  // Holds Control and types Tab; waits until the HUD has shown its list.
  std::string Open() {
    const int before = ShownCount();
    mOther.PostEvdevKey(kControl, true);
    mOther.PostEvdevKey(kTab, true);
    mOther.PostEvdevKey(kTab, false);
    EXPECT_TRUE(WaitUntil([&] { return ShownCount() > before; }, 5000)) << "the HUD never opened";
    RunFor(300);  // on the screen, the keyboard its own
    return LastShown();
  }
  void ReleaseControl() { mOther.PostEvdevKey(kControl, false); }
  int ShownCount() const {
    int count = 0;
    for (const std::string& line : Log()) count += line.rfind(kShowsPrefix, 0) == 0;
    return count;
  }
  std::string LastShown() const {
    std::string last;
    for (const std::string& line : Log())
      if (line.rfind(kShowsPrefix, 0) == 0) last = line.substr(std::strlen(kShowsPrefix));
    return last;
  }
  bool BecomesActive(const char* inTitle) {
    return WaitUntil([&] { return ActiveWindow(mOther) == mWindows[inTitle]; }, 5000);
  }
  void ExpectKeyboardFree() {
    EXPECT_TRUE(WaitUntil([&] { return CanGrabKeyboard(mOther); }, 3000)) << "a grab was left behind";
  }

  OtherClient mOther;
  std::unique_ptr<qvdesktop::test::EngineProcess> mEngine;
  std::map<std::string, std::unique_ptr<TestClient>> mClients;
  std::map<std::string, xcb_window_t> mWindows;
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
