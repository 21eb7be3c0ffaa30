// The running and recent applications on the simulated desktop: activation order, the recent
// list's rules, the receivers, the event handler and the recent-applications file.
#include <gmock/gmock.h>

#include <filesystem>
#include <functional>

#include "CFMethods/CFContainer.h"
#include "Carbon/CarbonEvents.h"
#include "Defines/ZXPreferenceKeys.h"
#include "XCAF/ZXPreferences.h"
#include "support/SimApplicationsTestSupport.h"
#include "XCAF/XApplicationList.h"
#include "XCAF/XProcessSerialNumberList.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Writes down every call it gets, as "<name> launched|quit|front ..." lines in one shared log.
class RecordingReceiver : public HandleAppLaunchQuitReceiver, public HandleFrontAppChangedReceiver {
 public:
  RecordingReceiver(std::string inName, std::vector<std::string>& ioLog, std::function<std::string(const ProcessSerialNumber&)> inNames)
      : mName(std::move(inName)), mLog(ioLog), mNames(std::move(inNames)) {}
  void HandleAppLaunched(const ProcessSerialNumber& inPSN, const FSRef& inBundle, bool inBackgroundOnly) override {
    mLog.push_back(mName + " launched " + mNames(inPSN) + " " + PathOf(inBundle) + (inBackgroundOnly ? " background" : ""));
  }
  void HandleAppQuit(const ProcessSerialNumber& inPSN, const FSRef& inBundle, bool inBackgroundOnly) override {
    mLog.push_back(mName + " quit " + mNames(inPSN) + " " + PathOf(inBundle) + (inBackgroundOnly ? " background" : ""));
    if (onQuit) onQuit();
  }
  void HandleFrontAppChanged(const ProcessSerialNumber& inNew, const ProcessSerialNumber& inPrevious) override {
    mLog.push_back(mName + " front " + mNames(inNew) + " from " + mNames(inPrevious));
  }
  std::function<void()> onQuit;

 private:
  std::string mName;
  std::vector<std::string>& mLog;
  std::function<std::string(const ProcessSerialNumber&)> mNames;
};

class RunningApplicationsTest : public SimApplicationsTest {
 protected:
  // Names for serial numbers: the test's own names for the programs it started.
  // Names for serial numbers: the test's own names for the programs it started, else (for one
  // being started) the class its windows have.
  std::string NameOf(const ProcessSerialNumber& inPSN) {
    for (const auto& [name, psn] : mNamed)
      if (SamePSN(psn, inPSN)) return name;
    if (SamePSN(inPSN, {0, kNoProcess})) return "none";
    if (IdentityOf(inPSN) == qvdesktop::sim::SimDesktop::kSelf) return "self";
    if (auto app = mSim->GetApplicationList().Application(IdentityOf(inPSN))) return app->className;
    return "?";
  }
  ProcessSerialNumber Start(const std::string& inClass, bool inWithEntry = true) {
    if (inWithEntry) InstallApplication(inClass);
    const ProcessSerialNumber psn = StartApplication(inClass);
    mNamed.emplace_back(inClass, psn);
    return psn;
  }
  std::vector<std::string> Running(bool inIncludeBackgroundOnly) {
    XProcessSerialNumberList list;
    XRunningApplicationsList::GetProcesses(list, inIncludeBackgroundOnly);
    std::vector<std::string> names;
    for (CFIndex i = 0; i < list.GetCount(); ++i) names.push_back(NameOf(list[i]));
    return names;
  }
  std::vector<std::string> Recent(CFIndex inMax = 200, bool inNotRunningOnly = false) {
    XApplicationList list;
    XRunningApplicationsList::GetRecentApplications(list, inMax, inNotRunningOnly);
    std::vector<std::string> names;
    for (CFIndex i = 0; i < list.GetCount(); ++i) names.push_back(XTestUTF8(CFCS(list[i].CopyName()).Get()));
    return names;
  }
  std::unique_ptr<RecordingReceiver> NewReceiver(const std::string& inName) {
    return std::make_unique<RecordingReceiver>(inName, mReceived, [this](const ProcessSerialNumber& p) { return NameOf(p); });
  }
  std::string RecentFile() const { return mRoot + "/config/Quorvane/Quorvane Recent Applications.plist"; }

  std::vector<std::pair<std::string, ProcessSerialNumber>> mNamed;
  std::vector<std::string> mReceived;
};

TEST_F(RunningApplicationsTest, StartKeepsTheDesktopsActivationOrderWithBackgroundOnlyProcessesLast) {
  const ProcessSerialNumber a = Start("Alpha");
  const ProcessSerialNumber panel = StartPanel("Panel");
  mNamed.emplace_back("Panel", panel);
  const ProcessSerialNumber b = Start("Beta");
  const ProcessSerialNumber c = Start("Gamma");
  UserActivates(a);
  UserActivates(b);
  UserActivates(c);

  XRunningApplicationsList::Start();
  EXPECT_EQ(NameOf(XRunningApplicationsList::GetFrontProcess()), "Gamma");
  EXPECT_EQ(NameOf(XRunningApplicationsList::GetPreviousFrontProcess()), "Beta");
  EXPECT_THAT(Running(false), ElementsAre("Gamma", "Beta", "Alpha"));
  // This process (the engine, without windows) and the panel are background-only.
  const std::vector<std::string> all = Running(true);
  ASSERT_EQ(all.size(), 5u);
  EXPECT_THAT(std::vector<std::string>(all.begin(), all.begin() + 3), ElementsAre("Gamma", "Beta", "Alpha"));
  EXPECT_THAT(all, ::testing::Contains("Panel"));
  EXPECT_THAT(Recent(), ElementsAre("Gamma App", "Beta App", "Alpha App"));
}

TEST_F(RunningApplicationsTest, SwitchingOrdersBothListsAndTellsTheReceiversInRegistrationOrder) {
  const ProcessSerialNumber a = Start("Alpha");
  const ProcessSerialNumber b = Start("Beta");
  XRunningApplicationsList::Start();
  auto first = NewReceiver("first");
  auto second = NewReceiver("second");

  UserActivates(a);
  UserActivates(b);
  UserActivates(a);
  EXPECT_THAT(Running(false), ElementsAre("Alpha", "Beta"));
  EXPECT_THAT(Recent(), ElementsAre("Alpha App", "Beta App"));
  EXPECT_THAT(mReceived, ElementsAre("first front Alpha from Beta", "second front Alpha from Beta",
                                     "first front Beta from Alpha", "second front Beta from Alpha",
                                     "first front Alpha from Beta", "second front Alpha from Beta"));
  EXPECT_EQ(NameOf(XRunningApplicationsList::GetPreviousFrontProcess()), "Beta");

  // A receiver that has gone is not called.
  second.reset();
  mReceived.clear();
  UserActivates(b);
  EXPECT_THAT(mReceived, ElementsAre("first front Beta from Alpha"));
}

TEST_F(RunningApplicationsTest, LaunchesAndQuitsReachTheReceiversWithBundleAndBackgroundFlag) {
  XRunningApplicationsList::Start();
  auto receiver = NewReceiver("r");
  const ProcessSerialNumber a = Start("Alpha");
  const ProcessSerialNumber panel = StartPanel("Panel");
  mNamed.emplace_back("Panel", panel);
  const std::string alphaFile = ApplicationsFolder() + "/org.example.Alpha.desktop";
  // The panel has no entry and its program is not on disk: no bundle.
  // The previous front is the second listed process, here this one (background-only).
  EXPECT_THAT(mReceived, ElementsAre("r launched Alpha " + alphaFile, "r front Alpha from self",
                                     "r launched Panel  background"));
  // A background-only program goes to the back and never into the recent list.
  EXPECT_THAT(Running(true).back(), "Panel");
  EXPECT_THAT(Recent(), ElementsAre("Alpha App"));

  mReceived.clear();
  Exit(a);
  EXPECT_THAT(mReceived, ::testing::Contains("r quit Alpha " + alphaFile));
}

TEST_F(RunningApplicationsTest, AProcessThatQuitsAtTheFrontStaysListedUntilEveryEntryIsChecked) {
  const ProcessSerialNumber a = Start("Alpha");
  const ProcessSerialNumber b = Start("Beta");
  XRunningApplicationsList::Start();
  Exit(b);  // the front one: the window manager moves the focus to Alpha
  EXPECT_EQ(NameOf(XRunningApplicationsList::GetFrontProcess()), "Alpha");
  EXPECT_EQ(NameOf(XRunningApplicationsList::GetPreviousFrontProcess()), "Beta");
  EXPECT_THAT(Running(false), ElementsAre("Alpha"));
  EXPECT_NE(NameOf(XRunningApplicationsList::GetPreviousFrontProcess()), "Beta");
  (void) a;
}

TEST_F(RunningApplicationsTest, WithOneListedProcessThereIsNoPreviousFront) {
  XRunningApplicationsList::Start();  // only this process, background-only
  EXPECT_TRUE(SamePSN(XRunningApplicationsList::GetPreviousFrontProcess(), {0, kNoProcess}));
}

TEST_F(RunningApplicationsTest, TheRecentListKeepsTheNewestHundred) {
  XRunningApplicationsList::Start();
  for (int i = 0; i <= 100; ++i) Start("App" + std::to_string(i));
  const std::vector<std::string> recent = Recent();
  ASSERT_EQ(recent.size(), 100u);
  EXPECT_EQ(recent.front(), "App100 App");
  EXPECT_EQ(recent.back(), "App1 App");  // App0, the oldest, has gone
}

TEST_F(RunningApplicationsTest, RecentApplicationsNewestFirstOptionallyOnlyThoseNotRunning) {
  XRunningApplicationsList::Start();
  std::vector<ProcessSerialNumber> started;
  for (const char* name : {"A", "B", "C", "D", "E", "F"}) started.push_back(Start(name));
  Exit(started[1]);
  Exit(started[3]);
  Exit(started[4]);
  EXPECT_THAT(Recent(3, true), ElementsAre("E App", "D App", "B App"));
  EXPECT_THAT(Recent(3, false), ElementsAre("F App", "E App", "D App"));

  // Only an application that is not running can be removed.
  XApplicationIdentifier running(started[5]);
  XRunningApplicationsList::RemoveRecentApplication(running);
  XApplicationIdentifier gone(RefOf(ApplicationsFolder() + "/org.example.E.desktop"));
  XRunningApplicationsList::RemoveRecentApplication(gone);
  EXPECT_THAT(Recent(), ElementsAre("F App", "D App", "C App", "B App", "A App"));

  // The running ones stay, in the order they were last used.
  XRunningApplicationsList::ClearRecentApplications();
  EXPECT_THAT(Recent(), ElementsAre("F App", "C App", "A App"));
}

TEST_F(RunningApplicationsTest, TheRecentListIsSavedAtStopAndLoadedAtStart) {
  Start("Alpha");
  Start("Beta");
  XRunningApplicationsList::Start();
  XRunningApplicationsList::Stop();
  ASSERT_TRUE(std::filesystem::exists(RecentFile()));
  const std::string saved = ReadTextFile(RecentFile());
  EXPECT_THAT(saved, ::testing::HasSubstr("<key>BundleIdentifier</key>"));
  EXPECT_THAT(saved, ::testing::HasSubstr("<key>NewFile</key>"));

  // The next run, with the programs gone: the list comes from the file. A stored element that
  // names no application is skipped and logged, and the load goes on.
  XRunningApplicationsList::ResetForTesting();
  for (auto& [name, psn] : mNamed) Exit(psn);
  const std::string withBadElement = std::regex_replace(
      saved, std::regex("<array>"), "<array>\n<dict><key>Name</key><integer>7</integer></dict>\n<string>x</string>");
  WriteTextFile(RecentFile(), withBadElement);
  XRunningApplicationsList::Start();
  EXPECT_THAT(Recent(), ElementsAre("Beta App", "Alpha App"));
  const std::vector<std::string> log = LogMessages();
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const std::string& m) { return m.find("SetFromCFArray skips element") != std::string::npos; }),
            2);

  // A file that is no property list leaves the list empty, silently.
  XRunningApplicationsList::ResetForTesting();
  WriteTextFile(RecentFile(), "not a property list");
  XRunningApplicationsList::Start();
  EXPECT_THAT(Recent(), IsEmpty());
}

TEST_F(RunningApplicationsTest, WithoutSavingTheFileIsDeletedAtStartAndNeverWritten) {
  ASSERT_TRUE(ZXPreferences::SetBool(kPref_SaveRecentApplicationsID, false));
  WriteTextFile(RecentFile(), "<plist><array/></plist>");
  Start("Alpha");
  XRunningApplicationsList::Start();
  EXPECT_FALSE(std::filesystem::exists(RecentFile()));
  XRunningApplicationsList::Stop();
  EXPECT_FALSE(std::filesystem::exists(RecentFile()));
}

TEST_F(RunningApplicationsTest, AnEventWithoutItsProcessIsLoggedAndChangesNothing) {
  SetDebugPreference("<string>RunningApplicationsList</string>");
  XLogResetDebugLevelForTesting();
  const ProcessSerialNumber a = Start("Alpha");
  XRunningApplicationsList::Start();
  auto receiver = NewReceiver("r");
  EventRef event = nullptr;
  ASSERT_EQ(CreateEvent(nullptr, kEventClassApplication, kEventAppTerminated, 0, 0, &event), noErr);
  // The list never takes an application event for itself: others on the target see it too.
  EXPECT_EQ(SendEventToEventTarget(event, GetApplicationEventTarget()), eventNotHandledErr);
  ReleaseEvent(event);
  EXPECT_THAT(LogMessages(), ::testing::Contains("kEventAppTerminated kEventParamProcessID gives error -9870"));
  EXPECT_THAT(mReceived, IsEmpty());
  EXPECT_THAT(Running(false), ElementsAre("Alpha"));
  (void) a;
}

TEST_F(RunningApplicationsTest, StopForgetsTheReceiversAndStopsFollowingEvents) {
  XRunningApplicationsList::Start();
  auto receiver = NewReceiver("r");
  XRunningApplicationsList::Stop();
  Start("Alpha");
  EXPECT_THAT(mReceived, IsEmpty());
  EXPECT_THAT(Running(false), IsEmpty());
}

}  // namespace
