// Applications: windows grouped by their process, the front application, quitting (and not
// quitting a program that keeps a window open), killing, and launching a desktop entry that the
// index then recognises.
#include <gmock/gmock.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "support/DesktopTestSupport.h"

namespace qvdesktop::test {
namespace {

class X11ApplicationsTest : public X11DesktopTest {
 protected:
  void SetUp() override {
    // Our own application directory comes first, before the system's.
    qputenv("XDG_DATA_HOME", mDataHome.path().toUtf8());
    QDir(mDataHome.path()).mkpath("applications");
    X11DesktopTest::SetUp();
    mSubscription = D().GetApplicationList().Observe([this](const ApplicationEvent& e) { mEvents.push_back(e); });
  }
  void TearDown() override {
    X11DesktopTest::TearDown();
    qunsetenv("XDG_DATA_HOME");
  }
  std::optional<RunningApplication> AppOfPid(int inPid) {
    for (const RunningApplication& app : D().GetApplicationList().Applications())
      if (app.process.pid == inPid) return app;
    return std::nullopt;
  }
  bool WaitForApp(int inPid) { return WaitUntil([&] { return AppOfPid(inPid).has_value(); }); }
  int Count(ApplicationEvent::Kind inKind, int inPid) const {
    int n = 0;
    for (const ApplicationEvent& e : mEvents)
      if (e.kind == inKind && e.application.process.pid == inPid) ++n;
    return n;
  }
  void WriteEntry(const QString& inFile, const QString& inText) {
    QFile file(mDataHome.filePath("applications/" + inFile));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(inText.toUtf8());
  }

  QTemporaryDir mDataHome;
  std::vector<ApplicationEvent> mEvents;
  Subscription mSubscription;
};

TEST_F(X11ApplicationsTest, GroupsWindowsByProcessAndKnowsItsProgram) {
  TestClient client(ClientOptions({"One", "Two"}).Class("grouped", "Grouped"));
  WindowId one = client.Window("One"), two = client.Window("Two");
  ASSERT_TRUE(WaitForApp(client.Pid()));
  ASSERT_TRUE(WaitUntil([&] { return AppOfPid(client.Pid())->windows.size() == 2; }));
  RunningApplication app = *AppOfPid(client.Pid());
  EXPECT_THAT(app.windows, ::testing::UnorderedElementsAre(one, two));
  EXPECT_EQ(app.className, "Grouped");
  EXPECT_EQ(app.name, "Grouped");  // no entry describes it
  EXPECT_FALSE(app.backgroundOnly);
  EXPECT_EQ(app.executable, QFileInfo(QString::fromStdString(TestClient::Program())).canonicalFilePath().toStdString());
  EXPECT_EQ(Count(ApplicationEvent::Kind::Launched, client.Pid()), 1);

  ProcessControl& processes = D().GetProcessControl();
  EXPECT_EQ(processes.Identify(client.Pid()), app.process);
  EXPECT_TRUE(processes.IsAlive(app.process));
  EXPECT_EQ(processes.Executable(app.process), app.executable);
  // The same pid with another start time is another process.
  EXPECT_FALSE(processes.IsAlive({app.process.pid, app.process.startTime + 1}));
  EXPECT_FALSE(processes.Kill({app.process.pid, app.process.startTime + 1}));
  EXPECT_TRUE(client.IsRunning());

  // Hiding iconifies every window; showing brings them back.
  ASSERT_TRUE(D().GetApplicationList().Hide(app.process));
  EXPECT_TRUE(WaitUntil([&] { return AppOfPid(client.Pid())->hidden; }));
  ASSERT_TRUE(D().GetApplicationList().Show(app.process));
  EXPECT_TRUE(WaitUntil([&] { return !AppOfPid(client.Pid())->hidden; }));

  EXPECT_TRUE(processes.Kill(app.process));
  EXPECT_TRUE(WaitUntil([&] { return !AppOfPid(client.Pid()); }));
  EXPECT_EQ(Count(ApplicationEvent::Kind::Quit, client.Pid()), 1);
  EXPECT_FALSE(processes.IsAlive(app.process));
}

TEST_F(X11ApplicationsTest, FrontApplicationFollowsActivation) {
  ApplicationList& apps = D().GetApplicationList();
  // One after the other, so that the window manager's focusing of new windows is over.
  TestClient first(ClientOptions({"Left"}));
  ASSERT_TRUE(WaitUntil([&] { return apps.FrontApplication().pid == first.Pid(); }));
  TestClient second(ClientOptions({"Right"}));
  ASSERT_TRUE(WaitUntil([&] { return apps.FrontApplication().pid == second.Pid(); }));
  for (const TestClient* target : {&first, &second, &first}) {
    std::optional<bool> answer;
    ProcessIdentity frontInCallback;
    apps.Activate(AppOfPid(target->Pid())->process, false, 2.0, [&](bool ok) {
      answer = ok;
      frontInCallback = apps.FrontApplication();
    });
    ASSERT_TRUE(WaitUntil([&] { return answer.has_value(); }));
    EXPECT_TRUE(*answer);
    EXPECT_EQ(frontInCallback.pid, target->Pid());
    EXPECT_EQ(apps.Applications().front().process.pid, target->Pid());  // most recently active first
  }
  // The last switch was reported with the application it came from.
  ASSERT_FALSE(mEvents.empty());
  const ApplicationEvent& last = mEvents.back();
  EXPECT_EQ(last.kind, ApplicationEvent::Kind::FrontChanged);
  EXPECT_EQ(last.application.process.pid, first.Pid());
  EXPECT_EQ(last.previousFront.pid, second.Pid());
}

TEST_F(X11ApplicationsTest, QuitClosesTheWindowsAndEndsTheProcessUnlessAWindowStays) {
  TestClient willing(ClientOptions({"Bye", "Bye too"}));
  TestClient stubborn(ClientOptions({"Unsaved"}).RefuseClose());
  ASSERT_TRUE(WaitForApp(willing.Pid()) && WaitForApp(stubborn.Pid()));
  ASSERT_TRUE(WaitUntil([&] { return AppOfPid(willing.Pid())->windows.size() == 2; }));
  ApplicationList& apps = D().GetApplicationList();

  ASSERT_TRUE(apps.Quit(AppOfPid(willing.Pid())->process));
  EXPECT_TRUE(willing.WaitForLine("close Bye") && willing.WaitForLine("close Bye%20too"));
  EXPECT_TRUE(WaitUntil([&] { return !willing.IsRunning() && !AppOfPid(willing.Pid()); }));

  // A program that keeps its window (it asks about unsaved work) is not terminated under it.
  ASSERT_TRUE(apps.Quit(AppOfPid(stubborn.Pid())->process));
  EXPECT_TRUE(stubborn.WaitForLine("refused Unsaved"));
  RunFor(500);
  EXPECT_TRUE(stubborn.IsRunning());
  EXPECT_TRUE(AppOfPid(stubborn.Pid()));
}

TEST_F(X11ApplicationsTest, LaunchesADesktopEntryWhichThenDescribesTheRunningProgram) {
  QTemporaryDir logDir;
  QString logPath = logDir.filePath("launched.log");
  // The log path comes in through %f; the quoted title keeps its space.
  WriteEntry("org.example.Launched.desktop",
             QString("[Desktop Entry]\nType=Application\nName=Launched Example\nName[de]=Gestartetes Beispiel\n"
                     "Exec=%1 --window \"Launched window\" --class launched,LaunchedClass --log %f\n"
                     "StartupWMClass=LaunchedClass\n")
                 .arg(QString::fromStdString(TestClient::Program())));
  ApplicationIndex& index = D().GetApplicationIndex();
  std::optional<DesktopEntry> entry = index.Entry("org.example.Launched.desktop");
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->name, "Launched Example");

  LaunchResult launched = D().GetProcessControl().Launch(*entry, {logPath.toStdString()});
  ASSERT_TRUE(launched.ok) << launched.error;
  ASSERT_EQ(launched.processes.size(), 1u);
  const int pid = launched.processes.front().pid;
  ASSERT_TRUE(WaitForApp(pid));
  RunningApplication app = *AppOfPid(pid);
  EXPECT_EQ(app.process, launched.processes.front());
  EXPECT_EQ(app.desktopEntryId, "org.example.Launched.desktop");
  EXPECT_EQ(app.name, "Launched Example");
  QFile log(logPath);
  ASSERT_TRUE(WaitUntil([&] { return log.exists() && log.size() > 0; }));
  D().GetProcessControl().Terminate(app.process);
  EXPECT_TRUE(WaitUntil([&] { return !AppOfPid(pid); }));
}

TEST_F(X11ApplicationsTest, IndexFollowsTheApplicationDirectories) {
  ApplicationIndex& index = D().GetApplicationIndex();
  int changes = 0;
  Subscription s = index.Observe([&] { ++changes; });
  EXPECT_FALSE(index.Entry("late.desktop"));
  QDir(mDataHome.path()).mkpath("applications/vendor");
  WriteEntry("vendor/late.desktop", "[Desktop Entry]\nType=Application\nName=Late\nExec=late-program\n");
  ASSERT_TRUE(WaitUntil([&] { return changes > 0 && index.Entry("vendor-late.desktop").has_value(); }));
  // A Hidden entry of the same id in the user's directory takes a system entry away; here it
  // takes ours away.
  WriteEntry("vendor/late.desktop", "[Desktop Entry]\nType=Application\nName=Late\nExec=late-program\nHidden=true\n");
  EXPECT_TRUE(WaitUntil([&] { return !index.Entry("vendor-late.desktop").has_value(); }));
}

}  // namespace
}  // namespace qvdesktop::test
