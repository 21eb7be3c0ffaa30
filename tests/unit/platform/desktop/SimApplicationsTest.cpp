// Applications on the simulated desktop: grouped by process, most recently active first, with
// the same launch, quit and front events, quitting rules and launching as on X11.
#include <gmock/gmock.h>

#include "desktop/ApplicationTracker.h"
#include "support/SimDesktopFixture.h"

namespace qvdesktop::sim {
namespace {

using ::testing::ElementsAre;

class SimApplicationsTest : public SimDesktopFixture {
 protected:
  void SetUp() override {
    mSubscription = mSim.GetApplicationList().Observe([this](const ApplicationEvent& e) { mEvents.push_back(e); });
  }
  std::vector<int> Pids() {
    std::vector<int> pids;
    for (const RunningApplication& app : mSim.GetApplicationList().Applications()) pids.push_back(app.process.pid);
    return pids;
  }
  std::vector<std::string> EventLines() {
    std::vector<std::string> lines;
    for (const ApplicationEvent& e : mEvents) {
      const char* kind = e.kind == ApplicationEvent::Kind::Launched ? "launched"
                         : e.kind == ApplicationEvent::Kind::Quit   ? "quit"
                                                                    : "front";
      std::string line = std::string(kind) + " " + std::to_string(e.application.process.pid);
      if (e.kind == ApplicationEvent::Kind::FrontChanged) line += " from " + std::to_string(e.previousFront.pid);
      lines.push_back(line);
    }
    return lines;
  }
  bool Activate(ProcessIdentity inProcess, bool inFrontWindowOnly = true) {
    std::optional<bool> answer;
    mSim.GetApplicationList().Activate(inProcess, inFrontWindowOnly, 0.5, [&](bool ok) {
      answer = ok;
      // Once confirmed, the front application has changed already.
      if (ok) {
        EXPECT_EQ(mSim.GetApplicationList().FrontApplication(), inProcess);
      }
    });
    Settle(0.6);
    return answer.value_or(false);
  }

  std::vector<ApplicationEvent> mEvents;
  Subscription mSubscription;
};

TEST_F(SimApplicationsTest, ListsProgramsMostRecentlyActiveFirstWithBackgroundOnesLast) {
  ProcessIdentity a = mSim.StartProgram("Alpha", {"A1", "A2"});
  ProcessIdentity b = mSim.StartProgram("Beta", {"B"});
  // The engine's own window and a panel are background-only.
  mSim.Windows().OpenWindow(SimDesktop::kSelf, {.title = "HUD", .type = WindowType::Notification, .skipTaskbar = true});
  ProcessIdentity panel = mSim.Processes().Start({});
  mSim.Windows().OpenWindow(panel, {.title = "Panel", .type = WindowType::Dock});
  Settle();

  auto apps = mSim.GetApplicationList().Applications();
  ASSERT_EQ(apps.size(), 4u);
  EXPECT_THAT(Pids(), ElementsAre(b.pid, a.pid, SimDesktop::kSelf.pid, panel.pid));
  EXPECT_EQ(apps[1].windows.size(), 2u);
  EXPECT_EQ(apps[1].name, "Alpha");
  EXPECT_FALSE(apps[0].backgroundOnly);
  EXPECT_TRUE(apps[2].backgroundOnly);
  EXPECT_TRUE(apps[3].backgroundOnly);
  EXPECT_EQ(mSim.GetApplicationList().FrontApplication(), b);

  EXPECT_TRUE(Activate(a));
  EXPECT_TRUE(Activate(b));
  EXPECT_TRUE(Activate(a));
  EXPECT_THAT(Pids(), ElementsAre(a.pid, b.pid, SimDesktop::kSelf.pid, panel.pid));
  const std::string pa = std::to_string(a.pid), pb = std::to_string(b.pid);
  EXPECT_THAT(EventLines(), ElementsAre("launched " + pa, "front " + pa + " from 0", "launched " + pb,
                                        "front " + pb + " from " + pa, "launched 100", "launched " + std::to_string(panel.pid),
                                        "front " + pa + " from " + pb, "front " + pb + " from " + pa,
                                        "front " + pa + " from " + pb));
}

TEST_F(SimApplicationsTest, FrontStaysWhileNoWindowIsActiveAndGoesWithTheProgram) {
  ProcessIdentity a = mSim.StartProgram("Alpha", {"A"});
  Settle();
  mSim.GetWindowActions().Iconify(FirstWindowOf(a));
  Settle();
  EXPECT_EQ(mSim.GetWindowList().ActiveWindow(), kNoWindow);
  EXPECT_EQ(mSim.GetApplicationList().FrontApplication(), a);
  EXPECT_TRUE(mSim.GetApplicationList().Application(a)->hidden);
  mSim.Processes().Exit(a);
  Settle();
  EXPECT_FALSE(mSim.GetApplicationList().FrontApplication().IsValid());
  EXPECT_THAT(EventLines(), ::testing::Contains("quit " + std::to_string(a.pid)));
}

TEST_F(SimApplicationsTest, ActivatingAProgramRaisesItsWindowsAndIsConfirmedByAnyOfThem) {
  ProcessIdentity a = mSim.StartProgram("Alpha", {"A1", "A2"});
  ProcessIdentity b = mSim.StartProgram("Beta", {"B"});
  Settle();
  mSim.Log().Clear();
  EXPECT_TRUE(Activate(a, false));
  // The other window is raised first, the front-most (A2) activated last, on top.
  std::vector<WindowInfo> windows = mSim.GetWindowList().Windows();
  EXPECT_EQ(windows[0].title, "A2");
  EXPECT_EQ(windows[1].title, "A1");
  EXPECT_EQ(mSim.Log().Entries().size(), 2u);

  // Without windows there is nothing to activate.
  mSim.GetWindowActions().Close(FirstWindowOf(b));
  mSim.Processes().SetLaunchHandler({});
  Settle();
  EXPECT_FALSE(Activate(b));
}

TEST_F(SimApplicationsTest, HideAndShow) {
  ProcessIdentity a = mSim.StartProgram("Alpha", {"A1", "A2"});
  Settle();
  ASSERT_TRUE(mSim.GetApplicationList().Hide(a));
  Settle();
  EXPECT_TRUE(mSim.GetApplicationList().Application(a)->hidden);
  ASSERT_TRUE(mSim.GetApplicationList().Show(a));
  Settle();
  EXPECT_FALSE(mSim.GetApplicationList().Application(a)->hidden);
  EXPECT_FALSE(mSim.GetApplicationList().Hide({9999, 1}));
}

TEST_F(SimApplicationsTest, QuitTerminatesOnlyOnceEveryWindowHasGone) {
  SimProcessOptions lingering;
  lingering.quitsWithLastWindow = false;  // goes on without windows until told to end
  ProcessIdentity willing = mSim.StartProgram("Willing", {"W1", "W2"}, lingering);
  ProcessIdentity stubborn = mSim.Processes().Start({});
  mSim.Windows().OpenWindow(stubborn, {.title = "Unsaved", .refusesClose = true});
  Settle();

  ASSERT_TRUE(mSim.GetApplicationList().Quit(willing));
  ASSERT_TRUE(mSim.GetApplicationList().Quit(stubborn));
  Settle();
  EXPECT_FALSE(mSim.GetProcessControl().IsAlive(willing));
  EXPECT_FALSE(mSim.GetApplicationList().Application(willing));
  EXPECT_TRUE(mSim.GetProcessControl().IsAlive(stubborn)) << "its window stayed: no SIGTERM under it";
  Settle(1.0);
  EXPECT_TRUE(mSim.GetProcessControl().IsAlive(stubborn));
  std::vector<std::string> log = mSim.Log().Descriptions();
  EXPECT_THAT(log, ::testing::Contains("terminate " + std::to_string(willing.pid)));
  EXPECT_THAT(log, ::testing::Not(::testing::Contains("terminate " + std::to_string(stubborn.pid))));

  // When the program's last window goes soon after (the user saved), the quit goes through;
  // once the request is long past, closing the window does not end the program any more.
  SimProcessOptions staying;
  staying.quitsWithLastWindow = false;
  ProcessIdentity saver = mSim.Processes().Start(staying);
  WindowId saverWindow = mSim.Windows().OpenWindow(saver, {.title = "Unsaved", .refusesClose = true});
  ProcessIdentity late = mSim.Processes().Start(staying);
  WindowId lateWindow = mSim.Windows().OpenWindow(late, {.title = "Unsaved", .refusesClose = true});
  Settle();
  ASSERT_TRUE(mSim.GetApplicationList().Quit(saver));
  ASSERT_TRUE(mSim.GetApplicationList().Quit(late));
  Settle(5.0);
  mSim.Windows().DestroyWindow(saverWindow);
  Settle();
  EXPECT_FALSE(mSim.GetProcessControl().IsAlive(saver));
  Settle(ApplicationTracker::kQuitPatience);
  mSim.Windows().DestroyWindow(lateWindow);
  Settle();
  EXPECT_TRUE(mSim.GetProcessControl().IsAlive(late));
  EXPECT_TRUE(mSim.GetApplicationList().Application(late)) << "windowless, still running";

  // A program that goes on after SIGTERM needs a kill.
  SimProcessOptions deaf;
  deaf.ignoresTerminate = true;
  ProcessIdentity stuck = mSim.StartProgram("Stuck", {}, deaf);
  EXPECT_TRUE(mSim.GetProcessControl().Terminate(stuck));
  Settle();
  EXPECT_TRUE(mSim.GetProcessControl().IsAlive(stuck));
  EXPECT_TRUE(mSim.GetProcessControl().Kill(stuck));
  Settle();
  EXPECT_FALSE(mSim.GetProcessControl().IsAlive(stuck));
  EXPECT_FALSE(mSim.GetProcessControl().Kill(stuck));
}

TEST_F(SimApplicationsTest, LaunchingAnEntryStartsItsProgramWhichTheEntryThenDescribes) {
  DesktopEntry entry;
  entry.id = "org.example.Editor.desktop";
  entry.name = "Editor";
  entry.exec = "editor --new %F";
  entry.startupWMClass = "EditorMain";
  mSim.Index().Install(entry);
  int changes = 0;
  Subscription s = mSim.GetApplicationIndex().Observe([&] { ++changes; });
  Settle();
  EXPECT_EQ(changes, 1);
  mSim.Processes().SetLaunchHandler([this](const DesktopEntry&, const std::vector<std::string>&, ProcessIdentity p) {
    mSim.Windows().OpenWindow(p, {.title = "Untitled", .instanceName = "editor", .className = "EditorMain"});
  });

  LaunchResult launched = mSim.GetProcessControl().Launch(*mSim.GetApplicationIndex().Entry(entry.id), {"/tmp/a", "/tmp/b"});
  ASSERT_TRUE(launched.ok);
  ASSERT_EQ(launched.processes.size(), 1u);
  EXPECT_EQ(mSim.Log().Descriptions().back(), "launch org.example.Editor.desktop: editor --new /tmp/a /tmp/b");
  Settle();
  auto app = mSim.GetApplicationList().Application(launched.processes[0]);
  ASSERT_TRUE(app);
  EXPECT_EQ(app->desktopEntryId, entry.id);
  EXPECT_EQ(app->name, "Editor");
  EXPECT_EQ(app->executable, "/usr/bin/editor");
  EXPECT_EQ(mSim.GetProcessControl().Identify(launched.processes[0].pid), launched.processes[0]);

  entry.exec = "editor %x";
  EXPECT_FALSE(mSim.GetProcessControl().Launch(entry, {}).ok);
}

}  // namespace
}  // namespace qvdesktop::sim
