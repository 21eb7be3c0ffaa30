// A display that goes away is reported once; everything afterwards answers empty or false
// instead of failing.
#include <gtest/gtest.h>

#include <QProcess>

#include "support/DesktopTestSupport.h"
#include "desktop/x11/InstallDefaultDesktop.h"

namespace qvdesktop::test {
namespace {

TEST(X11ConnectionTest, ALostDisplayIsReportedOnceAndLeavesEveryCallHarmless) {
  // A display of our own, which this test may take away.
  QProcess server;
  server.start("Xvfb", {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "640x480x24"});
  ASSERT_TRUE(server.waitForStarted(5000));
  ASSERT_TRUE(WaitUntil([&] { return server.canReadLine(); }, 10000));
  const std::string display = ":" + server.readLine().trimmed().toStdString();

  std::string error;
  std::unique_ptr<x11::X11Desktop> desktop = x11::X11Desktop::Connect(display, error);
  ASSERT_TRUE(desktop) << error;
  int lost = 0;
  Subscription s = desktop->ObserveConnectionLost([&] { ++lost; });
  EXPECT_TRUE(desktop->IsConnected());
  EXPECT_EQ(desktop->GetScreenList().Screens().size(), 1u);
  // A listed window on that display, so that the lists have something to lose.
  OtherClient windowManager(display);
  windowManager.ListOwnWindow("Doomed");
  ASSERT_TRUE(WaitUntil([&] { return !desktop->GetApplicationList().Applications().empty(); }));

  server.kill();
  server.waitForFinished(5000);
  ASSERT_TRUE(WaitUntil([&] { return lost > 0; }));
  EXPECT_FALSE(desktop->IsConnected());

  std::optional<bool> activated;
  desktop->GetWindowActions().Activate(1, 0.1, [&](bool ok) { activated = ok; });
  EXPECT_TRUE(desktop->GetScreenList().Screens().empty());
  EXPECT_TRUE(desktop->GetWindowList().Windows().empty());
  EXPECT_TRUE(desktop->GetApplicationList().Applications().empty());
  EXPECT_TRUE(desktop->GetKeyboard().PressedKeys().empty());
  EXPECT_FALSE(desktop->GetInputPoster().PostKey(0, true));
  EXPECT_FALSE(desktop->GetInputPoster().PointerPosition());
  EXPECT_EQ(desktop->GetHotKeys().Grab(0, 0, [](bool) {}).status, GrabStatus::NotConnected);
  EXPECT_EQ(desktop->GetHotKeys().GrabKeyboard(desktop->GetWindowList().ActiveWindow(), 0, 0, {}), GrabStatus::NotConnected);
  Subscription monitor = desktop->GetKeyMonitor().Monitor([](const InputEvent&) {});
  ASSERT_TRUE(WaitUntil([&] { return activated.has_value(); }));
  EXPECT_FALSE(*activated);
  RunFor(100);
  EXPECT_EQ(lost, 1);
}

}  // namespace
}  // namespace qvdesktop::test

namespace qvdesktop::test {
namespace {

TEST(InstallDefaultDesktopTest, ChoosesX11WhenTheDisplayAnswersAndNothingOtherwise) {
  const QByteArray display = qgetenv("DISPLAY");
  DesktopAvailability availability = InstallDefaultDesktop();
  EXPECT_TRUE(availability.available) << availability.reason;
  ASSERT_TRUE(CurrentDesktop());
  EXPECT_EQ(CurrentDesktop()->BackendName(), "x11");

  qputenv("DISPLAY", ":4095");  // nobody there
  availability = InstallDefaultDesktop();
  EXPECT_FALSE(availability.available);
  EXPECT_FALSE(availability.reason.empty());
  EXPECT_EQ(CurrentDesktop(), nullptr);

  qunsetenv("DISPLAY");
  availability = InstallDefaultDesktop();
  EXPECT_FALSE(availability.available);
  EXPECT_NE(availability.reason.find("DISPLAY"), std::string::npos);
  qputenv("DISPLAY", display);
}

}  // namespace
}  // namespace qvdesktop::test
