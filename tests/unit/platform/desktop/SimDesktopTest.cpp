// The simulated desktop as a whole: the current backend, screens, and a lost display.
#include <gmock/gmock.h>

#include "support/SimDesktopFixture.h"

namespace qvdesktop::sim {
namespace {

TEST(CurrentDesktopTest, TestsInstallTheSimulatedDesktop) {
  qvcf::ManualRunLoopClock clock;
  auto* sim = new SimDesktop;
  std::unique_ptr<Desktop> previous = SetCurrentDesktop(std::unique_ptr<Desktop>(sim));
  EXPECT_EQ(CurrentDesktop(), sim);
  EXPECT_EQ(CurrentDesktop()->BackendName(), "sim");
  SetCurrentDesktop(std::move(previous));
  EXPECT_NE(CurrentDesktop(), sim);
}

using SimDesktopTest = SimDesktopFixture;

TEST_F(SimDesktopTest, ScreensChangeAMomentLater) {
  ASSERT_EQ(mSim.GetScreenList().Screens().size(), 1u);
  EXPECT_EQ(mSim.GetScreenList().Screens()[0].visibleFrame, (Rect{0, 25, 1440, 875}));
  int changes = 0;
  Subscription s = mSim.GetScreenList().Observe([&] { ++changes; });
  mSim.ScreenSetup().SetScreens({{"left", {0, 0, 1280, 1024}, {0, 0, 1280, 1024}, true},
                                 {"right", {1280, 0, 1280, 1024}, {1280, 30, 1280, 994}, false}});
  EXPECT_EQ(mSim.GetScreenList().Screens().size(), 1u);
  Settle();
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(mSim.GetScreenList().Screens()[1].name, "right");
}

TEST_F(SimDesktopTest, ALostDisplayIsReportedOnceAndLeavesEveryCallHarmless) {
  ProcessIdentity program = mSim.StartProgram("Doomed", {"Doomed"});
  Settle();
  int lost = 0;
  Subscription s = mSim.ObserveConnectionLost([&] { ++lost; });
  mSim.LoseConnection();
  mSim.LoseConnection();
  EXPECT_FALSE(mSim.IsConnected());
  Settle();
  EXPECT_EQ(lost, 1);
  EXPECT_TRUE(mSim.GetWindowList().Windows().empty());
  EXPECT_TRUE(mSim.GetApplicationList().Applications().empty());
  EXPECT_FALSE(mSim.GetApplicationList().FrontApplication().IsValid());
  EXPECT_TRUE(mSim.GetScreenList().Screens().empty());
  EXPECT_FALSE(mSim.GetInputPoster().PostKey(0, true));
  EXPECT_EQ(mSim.GetHotKeys().Grab(0, 0, [](bool) {}).status, GrabStatus::NotConnected);
  EXPECT_EQ(ActivateWindow(1), false);
  EXPECT_FALSE(mSim.GetApplicationList().Quit(program));
}

}  // namespace
}  // namespace qvdesktop::sim
