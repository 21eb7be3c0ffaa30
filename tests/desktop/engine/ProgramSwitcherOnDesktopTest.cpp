// The program switcher of the engine program on the test desktop, driven as a user does with
// XTest: Super+Tab shows the HUD over four clients, releasing Super switches, Tab steps, Escape
// changes nothing, H and Q hide and quit, a quick tap switches back; after each the keyboard is
// free for another client.
#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QString>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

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
constexpr uint16_t kSuper = 125, kTab = 15, kEscape = 1, kQ = 16, kH = 35;
const char* const kShowsPrefix = "Program switcher shows ";

class ProgramSwitcherOnDesktop : public EngineOnDesktop {
 protected:
  // The engine, then four clients made active one after the other: Delta in front, then Gamma,
  // Beta, Alpha.
  void SetUp() override {
    EngineOnDesktop::SetUp();
    for (const char* name : kNames) InstallClientEntry(std::string("Qv") + name);
    mEngine = Start();
    ASSERT_TRUE(WaitForLogLine("Engine Started"));
    for (const char* name : kNames) {
      const std::string className = std::string("Qv") + name;
      mClients[name] = std::make_unique<TestClient>(ClientOptions({name}).Class("qv" + std::string(name), className));
      mWindows[name] = mClients[name]->Window(name);
      ASSERT_NE(mWindows[name], qvdesktop::kNoWindow) << name;
    }
    ASSERT_TRUE(WaitForLaunches(4));
    for (const char* name : kNames) {
      ASSERT_TRUE(ActivateAndWait(mOther, mWindows[name])) << name;
      RunFor(300);  // the engine sees each change of the front application
    }
  }
  void TearDown() override {
    if (mEngine) {
      mOther.PostEvdevKey(kSuper, false);
      mEngine->Signal(SIGTERM);
      EXPECT_EQ(mEngine->WaitForExit(10000), 0);
    }
    EngineOnDesktop::TearDown();
  }

  void Key(uint16_t inKey) {
    mOther.PostEvdevKey(inKey, true);
    mOther.PostEvdevKey(inKey, false);
  }
  // Holds Super and types Tab; waits until the HUD has shown its list.
  std::string Open() {
    const int before = ShownCount();
    mOther.PostEvdevKey(kSuper, true);
    Key(kTab);
    EXPECT_TRUE(WaitUntil([&] { return ShownCount() > before; }, 5000)) << "the HUD never opened";
    RunFor(300);  // on the screen, the keyboard its own
    return LastShown();
  }
  void ReleaseSuper() { mOther.PostEvdevKey(kSuper, false); }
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
  bool BecomesActive(const char* inName) {
    return WaitUntil([&] { return ActiveWindow(mOther) == mWindows[inName]; }, 5000);
  }
  // Once the HUD has gone, nothing of it holds the keyboard.
  void ExpectKeyboardFree() {
    EXPECT_TRUE(WaitUntil([&] { return CanGrabKeyboard(mOther); }, 3000)) << "a grab was left behind";
  }

  static constexpr const char* kNames[] = {"Alpha", "Beta", "Gamma", "Delta"};
  OtherClient mOther;
  std::unique_ptr<qvdesktop::test::EngineProcess> mEngine;
  std::map<std::string, std::unique_ptr<TestClient>> mClients;
  std::map<std::string, xcb_window_t> mWindows;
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
    Key(kTab);
    RunFor(200);
    ReleaseSuper();
    EXPECT_TRUE(BecomesActive("Beta"));
    ExpectKeyboardFree();
  }
  {
    SCOPED_TRACE("Escape");
    EXPECT_EQ(Open(), "QvBeta, QvGamma, QvDelta, QvAlpha; selected QvGamma");
    Key(kEscape);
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
    Key(kTab);
    ReleaseSuper();
    EXPECT_TRUE(BecomesActive("Gamma"));
    EXPECT_EQ(ShownCount(), before + 1);
    EXPECT_EQ(LastShown(), "QvBeta, QvGamma, QvDelta, QvAlpha; selected QvGamma");
    ExpectKeyboardFree();
  }
  {
    SCOPED_TRACE("H hides");
    EXPECT_EQ(Open(), "QvGamma, QvBeta, QvDelta, QvAlpha; selected QvBeta");
    Key(kH);
    RunFor(200);
    ReleaseSuper();
    EXPECT_TRUE(WaitUntil([&] { return WindowState(mOther, mWindows["Beta"]) == 3; })) << "Beta is iconified";
    EXPECT_TRUE(mClients["Beta"]->IsRunning());
    ExpectKeyboardFree();
  }
  {
    SCOPED_TRACE("Q quits");
    const std::string shown = Open();
    EXPECT_EQ(shown.substr(shown.find(';')), "; selected QvBeta") << shown;
    Key(kQ);
    RunFor(200);
    ReleaseSuper();
    EXPECT_TRUE(WaitUntil([&] { return !mClients["Beta"]->IsRunning(); }, 5000)) << "Beta quits";
    for (const char* name : {"Alpha", "Gamma", "Delta"}) EXPECT_TRUE(mClients[name]->IsRunning()) << name;
    ExpectKeyboardFree();
  }
}

}  // namespace
