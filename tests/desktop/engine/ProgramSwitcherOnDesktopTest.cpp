// The program switcher of the engine program on the test desktop, driven as a user does with
// XTest: Super+Tab shows the HUD over four clients, releasing Super switches, Tab steps, Escape
// changes nothing, H and Q hide and quit, a quick tap switches back; after each the keyboard is
// free for another client.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "support/DesktopTestSupport.h"
#include "support/EngineOnDesktopTestSupport.h"

namespace {

using qvdesktop::test::ActiveWindow;
using qvdesktop::test::CanGrabKeyboard;
using qvdesktop::test::EngineHUDOnDesktop;
using qvdesktop::test::EngineOnDesktop;
using qvdesktop::test::RunFor;
using qvdesktop::test::Shoot;
using qvdesktop::test::WaitUntil;
using qvdesktop::test::WindowState;

// Evdev codes of the keys used.
constexpr uint16_t kSuper = 125, kTab = 15, kEscape = 1, kQ = 16, kH = 35;
const char* const kShowsPrefix = "Program switcher shows ";

class ProgramSwitcherOnDesktop : public EngineHUDOnDesktop {
 protected:
  // The engine, then four clients made active one after the other: Delta in front, then Gamma,
  // Beta, Alpha.
  void SetUp() override {
    EngineOnDesktop::SetUp();
    for (const char* name : kNames) InstallClientEntry(std::string("Qv") + name);
    mEngine = Start();
    ASSERT_TRUE(WaitForLogLine("Engine Started"));
    for (const char* name : kNames) ASSERT_NO_FATAL_FAILURE(StartClient(name));
    ASSERT_TRUE(WaitForLaunches(4));
    // The engine sees each change of the front application.
    ASSERT_NO_FATAL_FAILURE(ActivateInTurn(std::vector<std::string>(std::begin(kNames), std::end(kNames)), 300));
  }
  void TearDown() override {
    StopEngine({kSuper});
    EngineOnDesktop::TearDown();
  }

  // Holds Super and types Tab; waits until the HUD has shown its list.
  std::string Open() {
    return TypeAndWaitForShown([&] {
      mOther.PostEvdevKey(kSuper, true);
      Tap(kTab);
    }, kShowsPrefix);
  }
  void ReleaseSuper() { mOther.PostEvdevKey(kSuper, false); }
  int ShownCount() const { return int(Lines(kShowsPrefix).size()); }
  std::string LastShown() const { return LastLine(kShowsPrefix); }

  static constexpr const char* kNames[] = {"Alpha", "Beta", "Gamma", "Delta"};
};

TEST_F(ProgramSwitcherOnDesktop, SuperTabSwitchesStepsEscapesHidesQuitsAndTaps) {
  // Open, most recently used first, the application before the front one selected; releasing
  // Super switches to it.
  EXPECT_EQ(Open(), "QvDelta, QvGamma, QvBeta, QvAlpha; selected QvGamma");
  EXPECT_FALSE(CanGrabKeyboard(mOther)) << "the HUD holds the keyboard while it shows";
  Shoot(mOther, "program-switcher-open");
  ReleaseSuper();
  EXPECT_TRUE(BecomesActive("Gamma"));
  ExpectKeyboardFree();

  {
    SCOPED_TRACE("Tab steps");
    EXPECT_EQ(Open(), "QvGamma, QvDelta, QvBeta, QvAlpha; selected QvDelta");
    Tap(kTab);
    RunFor(200);
    ReleaseSuper();
    EXPECT_TRUE(BecomesActive("Beta"));
    ExpectKeyboardFree();
  }
  {
    SCOPED_TRACE("Escape");
    EXPECT_EQ(Open(), "QvBeta, QvGamma, QvDelta, QvAlpha; selected QvGamma");
    Tap(kEscape);
    RunFor(200);
    ReleaseSuper();
    RunFor(500);
    EXPECT_EQ(ActiveWindow(mOther), mWindows["Beta"]);
    for (const char* name : kNames) {
      EXPECT_TRUE(mClients[name]->IsRunning()) << name;
      EXPECT_EQ(WindowState(mOther, mWindows[name]), 1u) << name;
    }
    ExpectKeyboardFree();
  }
  {
    SCOPED_TRACE("a quick tap");
    const int before = ShownCount();
    mOther.PostEvdevKey(kSuper, true);
    Tap(kTab);
    ReleaseSuper();
    EXPECT_TRUE(BecomesActive("Gamma"));
    EXPECT_EQ(ShownCount(), before + 1);
    EXPECT_EQ(LastShown(), "QvBeta, QvGamma, QvDelta, QvAlpha; selected QvGamma");
    ExpectKeyboardFree();
  }
  {
    SCOPED_TRACE("H hides");
    EXPECT_EQ(Open(), "QvGamma, QvBeta, QvDelta, QvAlpha; selected QvBeta");
    Tap(kH);
    RunFor(200);
    ReleaseSuper();
    EXPECT_TRUE(WaitUntil([&] { return WindowState(mOther, mWindows["Beta"]) == 3; })) << "Beta is iconified";
    EXPECT_TRUE(mClients["Beta"]->IsRunning());
    // The window manager gives the focus back to the application in front before.
    EXPECT_TRUE(BecomesActive("Gamma"));
    ExpectKeyboardFree();
  }
  {
    SCOPED_TRACE("Q quits");
    const std::string shown = Open();
    EXPECT_EQ(shown.substr(shown.find(';')), "; selected QvBeta") << shown;
    Tap(kQ);
    RunFor(200);
    ReleaseSuper();
    EXPECT_TRUE(WaitUntil([&] { return !mClients["Beta"]->IsRunning(); }, 5000)) << "Beta quits";
    for (const char* name : {"Alpha", "Gamma", "Delta"}) EXPECT_TRUE(mClients[name]->IsRunning()) << name;
    ExpectKeyboardFree();
  }
}

}  // namespace
