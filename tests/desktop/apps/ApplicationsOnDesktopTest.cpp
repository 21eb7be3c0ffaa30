// The running applications on the real desktop: test clients launched from their entries
// appear, come to the front, hide, show and quit, and the receivers hear of each in time.
#include <gmock/gmock.h>

#include <signal.h>

#include <filesystem>
#include <sstream>

#include "support/AppsTestSupport.h"
#include "CFMethods/CFContainer.h"
#include "CoreFoundation/CFQt.h"
#include "Carbon/LaunchServices.h"
#include "XCAF/XApplicationIdentifier.h"
#include "XCAF/XProcessSerialNumberList.h"

namespace appstest {
namespace {

using ::testing::Contains;

struct Received {
  std::string what;
  ProcessSerialNumber process;
  ProcessSerialNumber previous;
  std::string bundle;
};

class Recorder : public HandleAppLaunchQuitReceiver, public HandleFrontAppChangedReceiver {
 public:
  void HandleAppLaunched(const ProcessSerialNumber& inPSN, const FSRef& inBundle, bool) override {
    events.push_back({"launched", inPSN, {}, PathOf(inBundle)});
  }
  void HandleAppQuit(const ProcessSerialNumber& inPSN, const FSRef& inBundle, bool) override {
    events.push_back({"quit", inPSN, {}, PathOf(inBundle)});
  }
  void HandleFrontAppChanged(const ProcessSerialNumber& inNew, const ProcessSerialNumber& inPrevious) override {
    events.push_back({"front", inNew, inPrevious, {}});
  }
  bool Has(const std::string& inWhat, const std::string& inBundle) const {
    for (const Received& e : events)
      if (e.what == inWhat && e.bundle == inBundle) return true;
    return false;
  }
  std::vector<Received> events;
};

bool Same(const ProcessSerialNumber& inA, const ProcessSerialNumber& inB) {
  return XProcessSerialNumberList::IsSameProcess(inA, inB);
}

class ApplicationsOnDesktopTest : public ApplicationsDesktopTest {
 protected:
  // Registered after the running-applications list has been reset for the test.
  void SetUp() override {
    ApplicationsDesktopTest::SetUp();
    mRecorder = std::make_unique<Recorder>();
  }
  void TearDown() override {
    mRecorder.reset();
    ApplicationsDesktopTest::TearDown();
  }
  // Launches the entry's client through its identifier and waits for its launch event.
  ProcessSerialNumber Launch(const std::string& inEntry) {
    XApplicationIdentifier application(RefOf(inEntry));
    application.Switch();  // not running: its file is opened
    ProcessSerialNumber psn = {0, kNoProcess};
    EXPECT_TRUE(PumpUntil([&] {
      for (const Received& e : mRecorder->events)
        if (e.what == "launched" && e.bundle == inEntry) psn = e.process;
      return psn.lowLongOfPSN != kNoProcess;
    })) << inEntry;
    return psn;
  }
  bool IsFront(const ProcessSerialNumber& inPSN) { return Same(XRunningApplicationsList::GetFrontProcess(), inPSN); }
  // The window manager's active window belongs to the process.
  bool IsDesktopFront(const ProcessSerialNumber& inPSN) {
    pid_t pid = 0;
    return GetProcessPID(&inPSN, &pid) == noErr && D().GetApplicationList().FrontApplication().pid == pid;
  }
  bool FrontEvent(const ProcessSerialNumber& inNew, const ProcessSerialNumber& inPrevious) {
    for (const Received& e : mRecorder->events)
      if (e.what == "front" && Same(e.process, inNew) && Same(e.previous, inPrevious)) return true;
    return false;
  }

  std::unique_ptr<Recorder> mRecorder;
};

TEST_F(ApplicationsOnDesktopTest, ALaunchedClientIsListedAndTheLaunchReceiverHearsOfIt) {
  const std::string entry = InstallClientEntry("QvAppOne", "One");
  ConnectDesktop();
  XRunningApplicationsList::Start();
  const ProcessSerialNumber one = Launch(entry);
  XProcessSerialNumberList running;
  running.Refresh(false);
  EXPECT_NE(running.IndexOf(one), kCFNotFound);
  EXPECT_TRUE(XApplicationIdentifier(RefOf(entry)).IsRunning());
  CFCS name;
  ASSERT_EQ(CopyProcessName(&one, &name.GetRef()), noErr);
  EXPECT_EQ(QStringFromCFString(name.Get()).toStdString(), "QvAppOne App");
  // openbox gives a new window the focus.
  EXPECT_TRUE(PumpUntil([&] { return IsFront(one); }));
}

TEST_F(ApplicationsOnDesktopTest, ActivatingAnotherClientBringsItToTheFrontAndTellsTheReceiver) {
  const std::string first = InstallClientEntry("QvAppOne", "One");
  const std::string second = InstallClientEntry("QvAppTwo", "Two");
  ConnectDesktop();
  XRunningApplicationsList::Start();
  const ProcessSerialNumber one = Launch(first);
  ASSERT_TRUE(PumpUntil([&] { return IsFront(one); }));
  const ProcessSerialNumber two = Launch(second);
  // A launch lists the newcomer first, but whether openbox focuses a new window depends on its
  // focus-stealing rules; bring it forward so that the desktop's front is known.
  XApplicationIdentifier(RefOf(second)).Switch();
  ASSERT_TRUE(PumpUntil([&] { return IsDesktopFront(two) && IsFront(two); }));

  XApplicationIdentifier(RefOf(first)).Switch();
  ASSERT_TRUE(PumpUntil([&] { return IsDesktopFront(one) && IsFront(one); }));
  EXPECT_TRUE(FrontEvent(one, two));
  EXPECT_TRUE(Same(XRunningApplicationsList::GetPreviousFrontProcess(), two));
}

TEST_F(ApplicationsOnDesktopTest, StartListsTheClientsInTheOrderTheyWereLastActive) {
  const std::vector<std::string> entries = {InstallClientEntry("QvAppOne", "One"),
                                            InstallClientEntry("QvAppTwo", "Two"),
                                            InstallClientEntry("QvAppThree", "Three")};
  ConnectDesktop();
  // Launched and activated one by one before the list starts, so that only the desktop knows
  // their order: three, two, one.
  std::vector<ProcessSerialNumber> clients;
  for (const std::string& entry : entries) {
    const std::string id = std::filesystem::path(entry).filename().string();
    FSRef file = RefOf(entry);
    ASSERT_EQ(LSOpenItemsWithRole(&file, 1, kLSRolesAll, NULL, NULL, NULL, 0), noErr);
    pid_t pid = 0;
    ASSERT_TRUE(PumpUntil([&] {
      for (const qvdesktop::RunningApplication& app : D().GetApplicationList().Applications())
        if (app.desktopEntryId == id) pid = app.process.pid;
      return pid != 0;
    })) << id;
    ProcessSerialNumber psn = {0, kNoProcess};
    ASSERT_EQ(GetProcessForPID(pid, &psn), noErr);
    clients.push_back(psn);
  }
  for (const ProcessSerialNumber& client : clients) {
    ASSERT_EQ(SetFrontProcess(&client), noErr);
    ASSERT_TRUE(PumpUntil([&] { return IsDesktopFront(client); }));
  }

  XRunningApplicationsList::Start();
  XProcessSerialNumberList listed;
  XRunningApplicationsList::GetProcesses(listed, false);
  ASSERT_EQ(listed.GetCount(), 3);
  EXPECT_TRUE(Same(listed[0], clients[2]));
  EXPECT_TRUE(Same(listed[1], clients[1]));
  EXPECT_TRUE(Same(listed[2], clients[0]));
  EXPECT_TRUE(Same(XRunningApplicationsList::GetPreviousFrontProcess(), clients[1]));
}

TEST_F(ApplicationsOnDesktopTest, HidingIconifiesEveryWindowAndShowingRestoresThem) {
  const std::string entry = InstallClientEntry("QvAppOne", "One");
  ConnectDesktop();
  XRunningApplicationsList::Start();
  const ProcessSerialNumber one = Launch(entry);
  XApplicationIdentifier application(RefOf(entry));
  const auto minimised = [&] {
    pid_t pid = 0;
    GetProcessPID(&one, &pid);
    for (const qvdesktop::WindowInfo& window : D().GetWindowList().Windows())
      if (window.process.pid == pid && !window.state.minimized) return false;
    return true;
  };
  application.Hide();
  ASSERT_TRUE(PumpUntil([&] { return minimised() && !IsProcessVisible(&one); }));
  EXPECT_EQ(ShowHideProcess(&one, true), noErr);
  ASSERT_TRUE(PumpUntil([&] { return !minimised() && IsProcessVisible(&one); }));
}

TEST_F(ApplicationsOnDesktopTest, QuittingEndsTheProcessAndTellsTheQuitReceiver) {
  const std::string entry = InstallClientEntry("QvAppOne", "One");
  ConnectDesktop();
  XRunningApplicationsList::Start();
  const ProcessSerialNumber one = Launch(entry);
  pid_t pid = 0;
  ASSERT_EQ(GetProcessPID(&one, &pid), noErr);
  EXPECT_EQ(XApplicationIdentifier(RefOf(entry)).Quit(false), noErr);
  ASSERT_TRUE(PumpUntil([&] { return mRecorder->Has("quit", entry); }));
  ASSERT_TRUE(PumpUntil([&] { return !XRunningApplicationsList::IsProcessRunning(one); }));
  // The client wrote down that its window was asked to close, and then that it quit (its last
  // line, written after its window has gone).
  const auto clientLog = [&] {
    std::ifstream log(mRoot + "/QvAppOne.log");
    std::stringstream text;
    text << log.rdbuf();
    return text.str();
  };
  EXPECT_TRUE(PumpUntil([&] { return clientLog().find("quit") != std::string::npos; }));
  EXPECT_THAT(clientLog(), ::testing::HasSubstr("close One"));
  XProcessSerialNumberList running;
  running.Refresh(true);
  EXPECT_EQ(running.IndexOf(one), kCFNotFound);
}

}  // namespace
}  // namespace appstest
