// The simulated window manager keeps the X11 backend's contract: lists and events arrive after
// the fact, activation is asked and later confirmed (or not), requests act a moment later.
#include <gmock/gmock.h>

#include "support/SimDesktopFixture.h"

namespace qvdesktop::sim {
namespace {

using ::testing::ElementsAre;

class SimWindowsTest : public SimDesktopFixture {
 protected:
  void SetUp() override {
    mSubscription = mSim.GetWindowList().Observe([this](const WindowEvent& e) { mEvents.push_back(e); });
  }
  std::vector<WindowId> Ids() {
    std::vector<WindowId> ids;
    for (const WindowInfo& window : mSim.GetWindowList().Windows()) ids.push_back(window.id);
    return ids;
  }
  std::vector<WindowEvent> mEvents;
  Subscription mSubscription;
};

TEST_F(SimWindowsTest, NewWindowsAreListedFrontMostFirstAndFocusedOnceTheWindowManagerActs) {
  ProcessIdentity app = mSim.Processes().Start({});
  WindowId first = mSim.Windows().OpenWindow(app, {.title = "First"});
  WindowId second = mSim.Windows().OpenWindow(app, {.title = "Second"});
  EXPECT_TRUE(mSim.GetWindowList().Windows().empty()) << "nothing before the window manager acts";
  Settle();
  EXPECT_THAT(Ids(), ElementsAre(second, first));
  EXPECT_EQ(mSim.GetWindowList().ActiveWindow(), second);
  EXPECT_EQ(mSim.GetWindowList().Window(first)->process, app);

  mSim.Windows().SetTitle(first, "First, renamed");
  mSim.Windows().DestroyWindow(second);
  Settle();
  EXPECT_EQ(mSim.GetWindowList().Window(first)->title, "First, renamed");
  EXPECT_THAT(Ids(), ElementsAre(first));
  EXPECT_EQ(mSim.GetWindowList().ActiveWindow(), first) << "focus passes to the next window";

  std::vector<WindowEvent::Kind> kinds;
  for (const WindowEvent& e : mEvents) kinds.push_back(e.kind);
  using K = WindowEvent::Kind;
  EXPECT_THAT(kinds, ElementsAre(K::Added, K::StackingChanged, K::ActiveChanged, K::Added, K::StackingChanged,
                                 K::ActiveChanged, K::TitleChanged, K::Removed, K::ActiveChanged));
  EXPECT_EQ(mEvents.back().window, first);
  EXPECT_EQ(mEvents.back().previous, second);
}

TEST_F(SimWindowsTest, ActivationIsConfirmedLaterOrTimesOut) {
  ProcessIdentity app = mSim.Processes().Start({});
  WindowId one = mSim.Windows().OpenWindow(app, {.title = "One"});
  WindowId two = mSim.Windows().OpenWindow(app, {.title = "Two"});
  Settle();

  std::optional<bool> answer;
  mSim.GetWindowActions().Activate(one, 0.5, [&](bool ok) { answer = ok; });
  EXPECT_FALSE(answer) << "never inside the call";
  EXPECT_EQ(mSim.GetWindowList().ActiveWindow(), two) << "the window manager has not acted yet";
  Settle();
  EXPECT_EQ(answer, true);
  EXPECT_EQ(Ids().front(), one);

  // Already active: confirmed too, from the loop.
  EXPECT_EQ(ActivateWindow(one), true);

  // A window the window manager will not activate: no confirmation within the time-out.
  mSim.Windows().RefuseActivation(two, true);
  answer.reset();
  mSim.GetWindowActions().Activate(two, 0.5, [&](bool ok) { answer = ok; });
  Settle(0.4);
  EXPECT_FALSE(answer);
  Settle(0.2);
  EXPECT_EQ(answer, false);
  EXPECT_EQ(mSim.GetWindowList().ActiveWindow(), one);

  EXPECT_EQ(ActivateWindow(0x7fffff), false);
}

TEST_F(SimWindowsTest, RequestsActAMomentLaterAndAreLogged) {
  ProcessIdentity app = mSim.Processes().Start({});
  WindowId stays = mSim.Windows().OpenWindow(app, {.title = "Stays", .refusesClose = true});
  WindowId window = mSim.Windows().OpenWindow(app, {.title = "W", .frame = {10, 10, 300, 200}});
  Settle();
  mSim.Log().Clear();
  WindowActions& actions = mSim.GetWindowActions();

  ASSERT_TRUE(actions.Iconify(window));
  EXPECT_FALSE(mSim.GetWindowList().Window(window)->state.minimized);
  Settle();
  EXPECT_TRUE(mSim.GetWindowList().Window(window)->state.minimized);
  EXPECT_EQ(mSim.GetWindowList().ActiveWindow(), stays) << "an iconified window gives up the focus";
  ASSERT_TRUE(actions.Restore(window));
  ASSERT_TRUE(actions.MoveResize(window, Point{50, 60}, std::nullopt));
  ASSERT_TRUE(actions.MoveResize(window, std::nullopt, Size{400, 300}));
  ASSERT_TRUE(actions.ToggleMaximized(window));
  Settle();
  EXPECT_FALSE(mSim.GetWindowList().Window(window)->state.minimized);
  EXPECT_EQ(mSim.GetWindowList().Frame(window), (Rect{0, 25, 1440, 875})) << "maximised to the visible frame";
  ASSERT_TRUE(actions.ToggleMaximized(window));
  Settle();
  EXPECT_EQ(mSim.GetWindowList().Frame(window), (Rect{50, 60, 400, 300}));

  ASSERT_TRUE(actions.Close(stays));
  ASSERT_TRUE(actions.Close(window));
  Settle();
  EXPECT_THAT(Ids(), ElementsAre(stays)) << "a window that refuses to close stays";
  EXPECT_EQ(mSim.Windows().RefusedCloses(stays), 1);
  EXPECT_FALSE(actions.Iconify(window)) << "gone";

  char stayId[16], windowId[16];
  std::snprintf(stayId, sizeof stayId, "0x%x", stays);
  std::snprintf(windowId, sizeof windowId, "0x%x", window);
  EXPECT_THAT(mSim.Log().Descriptions(),
              ElementsAre("iconify " + std::string(windowId), "restore " + std::string(windowId),
                          "move-resize " + std::string(windowId) + " to 50,60",
                          "move-resize " + std::string(windowId) + " size 400x300",
                          "toggle-maximized " + std::string(windowId), "toggle-maximized " + std::string(windowId),
                          "close " + std::string(stayId), "close " + std::string(windowId)));
}

}  // namespace
}  // namespace qvdesktop::sim
