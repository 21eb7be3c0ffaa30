// The application actions on the simulated desktop: their dictionary forms, what each asks of
// the desktop, the seconds they report and how long the macro waits after them.
#include <gmock/gmock.h>

#include <algorithm>
#include <map>
#include <memory>

#include "Actions/AActivateApplication.h"
#include "Actions/AApplicationGroupActions.h"
#include "Actions/AFrontApplicationActions.h"
#include "Actions/AOpenActions.h"
#include "Actions/ASpecificApplicationActions.h"
#include "CFMethods/CFContainer.h"
#include "CFMethods/XAssert.h"
#include "XCAF/XProcessSerialNumberList.h"
#include "ProgramSwitcher/PSExcludedApplications.h"
#include "desktop/sim/SimLog.h"
#include "support/EngineTestSupport.h"
#include "support/FakeBusServices.h"
#include "support/SimApplicationsTestSupport.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using qvdesktop::sim::SimLogEntry;

std::vector<std::string> gAssertions;
void RecordAssertion(const char* inCondition, const char*, int, int) { gAssertions.emplace_back(inCondition); }

class ApplicationActionsTest : public SimApplicationsTest {
 protected:
  void SetUp() override {
    SimApplicationsTest::SetUp();
    // Read again from this test's own preferences: none are excluded.
    ResetExcludedApplicationsForTesting();
    mPreviousReporter = XSetAssertionReporter(RecordAssertion);
    gAssertions.clear();
    for (const char* name : {"Alpha", "Beta", "Gamma", "Delta", "Epsilon"}) mEntries[name] = InstallApplication(name);
    XRunningApplicationsList::Start();
    gAssertions.clear();  // nothing is in front yet
  }
  void TearDown() override {
    XSetAssertionReporter(mPreviousReporter);
    SimApplicationsTest::TearDown();
  }

  XApplicationIdentifier App(const std::string& inName) {
    CFCS path(CFStringCreateWithCString(nullptr, mEntries.at(inName).path.c_str(), kCFStringEncodingUTF8));
    return XApplicationIdentifier(path.Get());
  }
  template <class Action>
  std::unique_ptr<Action> Naming(const std::string& inName) {
    auto action = std::make_unique<Action>();
    action->SetApplication(App(inName));
    return action;
  }
  ProcessSerialNumber Front() {
    ProcessSerialNumber front = {0, kNoProcess};
    GetFrontProcess(&front);
    return front;
  }
  size_t Count(SimLogEntry::Kind inKind) {
    const auto& entries = mSim->Log().Entries();
    return std::count_if(entries.begin(), entries.end(), [&](const SimLogEntry& e) { return e.kind == inKind; });
  }
  bool IsHidden(const ProcessSerialNumber& inPSN) { return !IsProcessVisible(&inPSN); }

  std::map<std::string, qvdesktop::DesktopEntry> mEntries;
  XAssertionReporter mPreviousReporter = nullptr;
};

CFMutableDictionaryRef CreateActionDictionary(const char* inType, std::initializer_list<std::pair<const char*, CFTypeRef>> inKeys) {
  CFMutableDictionaryRef dictionary = CreateDictionaryOf(inKeys);
  CFCS type(CFStringCreateWithCString(nullptr, inType, kCFStringEncodingUTF8));
  CFDictionarySetValue(dictionary, CFSTR("MacroActionType"), type.Get());
  return dictionary;
}

TEST_F(ApplicationActionsTest, DictionaryFormsReadTheirKeysWithDefaultsAndWriteThemBackExactly) {
  CFContainer<CFMutableDictionaryRef> alpha(App("Alpha").CreateDictionary());
  const struct {
    const char* type;
    std::initializer_list<std::pair<const char*, CFTypeRef>> keys;
    SInt32 expectedType;
    std::string thrown;  // empty: read
    bool reopen = false;
    SInt32 alreadyActivated = AActivateApplication::kNormal;
    bool honorExcluded = true;
  } cases[] = {
      {"ActivateApplication",
       {{"Application", alpha.Get()}, {"ReopenWindows", kCFBooleanTrue}, {"AlreadyActivatedActionType", CFSTR("Quit")}},
       hkaActivateApplication, "", true, AActivateApplication::kQuit},
      {"ActivateApplication", {{"Application", alpha.Get()}, {"AlreadyActivatedActionType", CFSTR("SwitchToLast")}},
       hkaActivateApplication, "", false, AActivateApplication::kSwitchToLast},
      // Names are matched exactly: another letter case is the default.
      {"ActivateApplication", {{"Application", alpha.Get()}, {"AlreadyActivatedActionType", CFSTR("hide")}},
       hkaActivateApplication, "", false, AActivateApplication::kNormal},
      {"ActivateApplication", {{"ReopenWindows", kCFBooleanTrue}}, hkaActivateApplication, "app"},
      {"QuitSpecificApp", {}, hkaQuitSpecificApp, "app"},
      {"HideSpecificApp", {{"Application", alpha.Get()}}, hkaHideSpecificApp},
      {"ShowSpecificApp", {{"Application", alpha.Get()}}, hkaShowSpecificApp},
      {"HideCurrent", {{"HonorExcluded", kCFBooleanFalse}}, hkaHideCurrent, "", false, 0, false},
      {"HideAll", {}, hkaHideAll},
      {"QuitOthers", {{"HonorExcluded", kCFBooleanFalse}}, hkaQuitOthers, "", false, 0, false},
      {"QuitAll", {}, hkaQuitAll},
      {"SwitchToNextApplication", {}, hkaSwitchToNextApplication},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    CFContainer<CFMutableDictionaryRef> stored(CreateActionDictionary(c.type, c.keys));
    if (!c.thrown.empty()) {
      const Thrown thrown = ThrownBy([&] { delete HBaseAction::CreateFromDictionary(stored.Get()); });
      EXPECT_EQ(thrown.code, -123);
      EXPECT_EQ(thrown.message, c.thrown);
      continue;
    }
    std::unique_ptr<HBaseAction> read(HBaseAction::CreateFromDictionary(stored.Get()));
    EXPECT_EQ(read->GetActionType(), c.expectedType);
    if (auto* activate = dynamic_cast<AActivateApplication*>(read.get())) {
      EXPECT_EQ(activate->GetReopenWindows(), c.reopen);
      EXPECT_EQ(activate->GetAlreadyActivatedAction(), c.alreadyActivated);
      EXPECT_TRUE(activate->GetApplication() == App("Alpha"));
    }
    if (auto* hide = dynamic_cast<AHideApplications*>(read.get())) EXPECT_EQ(hide->GetHonorExcluded(), c.honorExcluded);
    if (auto* quit = dynamic_cast<AQuitApplications*>(read.get())) EXPECT_EQ(quit->GetHonorExcluded(), c.honorExcluded);

    // Written back, read again and cloned, the form is the same.
    CFContainer<CFMutableDictionaryRef> written(read->CreateDictionary());
    std::unique_ptr<HBaseAction> again(HBaseAction::CreateFromDictionary(written.Get()));
    std::unique_ptr<HBaseAction> clone(again->Clone());
    CFContainer<CFMutableDictionaryRef> rewritten(again->CreateDictionary()), cloned(clone->CreateDictionary());
    EXPECT_TRUE(CFEqual(written.Get(), rewritten.Get()));
    EXPECT_TRUE(CFEqual(written.Get(), cloned.Get()));
  }

  // New actions of the two group classes take one fixed kind, whatever they are made from.
  std::unique_ptr<HBaseAction> hideCurrent(HBaseAction::CreateActionOfType(hkaHideCurrent));
  std::unique_ptr<HBaseAction> quitOthers(HBaseAction::CreateActionOfType(hkaQuitOthers));
  EXPECT_EQ(std::unique_ptr<HBaseAction>(hideCurrent->CreateNew())->GetActionType(), hkaHideOthers);
  EXPECT_EQ(std::unique_ptr<HBaseAction>(quitOthers->CreateNew())->GetActionType(), hkaQuitAll);
}

TEST_F(ApplicationActionsTest, ActivateBringsForwardLaunchesOrReopensAndWaitsForTheFront) {
  const ProcessSerialNumber beta = StartApplication("Beta");
  const ProcessSerialNumber alpha = StartApplication("Alpha");
  ASSERT_TRUE(SamePSN(Front(), alpha));

  // In front with Normal: brought forward again, nothing to wait for.
  auto activateAlpha = Naming<AActivateApplication>("Alpha");
  EXPECT_EQ(activateAlpha->DoAction(), 2.0f);
  Settle();
  EXPECT_TRUE(activateAlpha->IsActionCompleted());

  // Running, not in front: brought forward, and complete once it is.
  auto activateBeta = Naming<AActivateApplication>("Beta");
  EXPECT_EQ(activateBeta->DoAction(), 2.0f);
  EXPECT_FALSE(activateBeta->IsActionCompleted());
  Settle();
  EXPECT_TRUE(SamePSN(Front(), beta));
  EXPECT_TRUE(activateBeta->IsActionCompleted());
  EXPECT_EQ(Count(SimLogEntry::Kind::Launch), 0u);

  // Running with reopen windows: its Exec line runs again, and the macro waits for the front.
  activateAlpha->SetReopenWindows(true);
  EXPECT_EQ(activateAlpha->DoAction(), 10.0f);
  EXPECT_EQ(Count(SimLogEntry::Kind::Launch), 1u);
  EXPECT_FALSE(activateAlpha->IsActionCompleted());

  // Not running: launched.
  auto activateGamma = Naming<AActivateApplication>("Gamma");
  EXPECT_EQ(activateGamma->DoAction(), 10.0f);
  EXPECT_EQ(Count(SimLogEntry::Kind::Launch), 2u);
  EXPECT_EQ(activateGamma->GetCompletionState(), AActivateApplication::kWaitUntilInFront);

  // Not installed: nothing at all.
  AActivateApplication unset;
  EXPECT_EQ(unset.DoAction(), 0.0f);
  EXPECT_TRUE(unset.IsActionCompleted());
  EXPECT_EQ(Count(SimLogEntry::Kind::Launch), 2u);
  EXPECT_THAT(gAssertions, IsEmpty());
}

TEST_F(ApplicationActionsTest, ReopeningADBusActivatableApplicationActivatesItOverTheBus) {
  // A name of this test program's own on the shared session bus.
  const std::string name = "org.example.Reopen" + std::to_string(getpid());
  qvdesktop::DesktopEntry entry = InstallApplication(name.substr(12));
  entry.id = name + ".desktop";
  entry.path = ApplicationsFolder() + "/" + entry.id;
  entry.dbusActivatable = true;
  WriteTextFile(entry.path, "[Desktop Entry]\nType=Application\nName=Reopen\nExec=/usr/bin/reopen\nDBusActivatable=true\n");
  mSim->Index().Install(entry);
  Settle();
  FakeBusService application(QString::fromStdString(name), "/org/example", 5000);
  ASSERT_TRUE(application.Registered());

  AActivateApplication action;
  CFCS path(CFStringCreateWithCString(nullptr, entry.path.c_str(), kCFStringEncodingUTF8));
  action.SetApplication(XApplicationIdentifier(path.Get()));
  action.SetReopenWindows(true);
  EXPECT_EQ(action.DoAction(), 10.0f);
  ASSERT_TRUE(PumpUntil([&] { return !application.Calls().empty(); }));
  EXPECT_EQ(application.Calls()[0].path, "/org/example/Reopen" + std::to_string(getpid()));
  EXPECT_EQ(application.Calls()[0].interface, "org.freedesktop.Application");
  EXPECT_EQ(application.Calls()[0].member, "Activate");
  EXPECT_EQ(Count(SimLogEntry::Kind::Launch), 0u);
}

TEST_F(ApplicationActionsTest, ActivateWhenInFrontSwitchesBackHidesOrQuitsAndWaitsUntilItLeaves) {
  for (SInt32 already : {AActivateApplication::kSwitchToLast, AActivateApplication::kHide, AActivateApplication::kQuit}) {
    SCOPED_TRACE(already);
    const ProcessSerialNumber beta = StartApplication("Beta");
    const ProcessSerialNumber alpha = StartApplication("Alpha");
    auto action = Naming<AActivateApplication>("Alpha");
    action->SetAlreadyActivatedAction(already);
    EXPECT_EQ(action->DoAction(), 0.0f);
    EXPECT_FALSE(action->IsActionCompleted());
    Settle();
    EXPECT_TRUE(action->IsActionCompleted());
    EXPECT_TRUE(SamePSN(Front(), beta));
    if (already == AActivateApplication::kHide) EXPECT_TRUE(IsHidden(alpha));
    if (already == AActivateApplication::kQuit) EXPECT_FALSE(XRunningApplicationsList::IsProcessRunning(alpha));
    mSim->Processes().Exit(IdentityOf(beta));
    if (XRunningApplicationsList::IsProcessRunning(alpha)) mSim->Processes().Exit(IdentityOf(alpha));
    Settle();
  }
}

TEST_F(ApplicationActionsTest, SwitchToLastAndNextWaitOnlyWhenTheyActivatedSomething) {
  // Nothing before the front application: nothing to wait for (the macro is not held 20 s).
  const ProcessSerialNumber alpha = StartApplication("Alpha");
  ALastApplication last;
  EXPECT_EQ(last.DoAction(), 2.0f);
  EXPECT_TRUE(last.IsActionCompleted());
  EXPECT_THAT(gAssertions, ElementsAre("SetFrontProcess( &mLastAppPSN ) == 0 "));

  const ProcessSerialNumber gamma = StartApplication("Gamma");
  const ProcessSerialNumber beta = StartApplication("Beta");
  EXPECT_EQ(last.DoAction(), 2.0f);
  EXPECT_FALSE(last.IsActionCompleted());
  Settle();
  EXPECT_TRUE(SamePSN(Front(), gamma));
  EXPECT_TRUE(last.IsActionCompleted());

  // By name: Alpha, Beta, Gamma. Gamma is last, so the first comes next, then Beta.
  ANextApplication next;
  EXPECT_EQ(next.DoAction(), 4.0f);
  EXPECT_FALSE(next.IsActionCompleted());
  Settle();
  EXPECT_TRUE(SamePSN(Front(), alpha));
  EXPECT_TRUE(next.IsActionCompleted());
  next.DoAction();
  Settle();
  EXPECT_TRUE(SamePSN(Front(), beta));

  ABringWindowsForward forward;
  EXPECT_EQ(forward.DoAction(), 2.0f);
  Settle();
  EXPECT_TRUE(SamePSN(Front(), beta));
}

TEST_F(ApplicationActionsTest, QuitAndHideGroupsCountWhatTheyMarkAndSpareTheFrontOrNot) {
  for (const char* name : {"Alpha", "Beta", "Gamma", "Delta"}) StartApplication(name);
  const ProcessSerialNumber epsilon = StartApplication("Epsilon");

  AHideApplications hideCurrent(AHideApplications::kCurrent);
  EXPECT_EQ(hideCurrent.DoAction(), 2.0f);
  Settle();
  EXPECT_TRUE(IsHidden(epsilon));

  AShowApplications showAll;
  EXPECT_EQ(showAll.DoAction(), 5.0f);
  Settle();
  EXPECT_FALSE(IsHidden(epsilon));

  // Hiding the others and hiding all leave no application shown: the engine, kept by both,
  // has no windows, and no file manager runs here to come forward.
  for (SInt32 which : {AHideApplications::kOthers, AHideApplications::kAll}) {
    SCOPED_TRACE(which);
    AHideApplications hide(which);
    EXPECT_EQ(hide.DoAction(), 5.0f);
    Settle();
    XProcessSerialNumberList running;
    XRunningApplicationsList::GetProcesses(running, false);
    for (CFIndex i = 0; i < running.GetCount(); ++i) EXPECT_TRUE(IsHidden(running[i]));
    showAll.DoAction();
    Settle();
  }
  mSim->Windows().UserActivates(FirstWindowOf(epsilon));
  Settle();

  AQuitApplications quitOthers(AQuitApplications::kOthers);
  EXPECT_EQ(quitOthers.DoAction(), 12.0f);
  Settle(0.5);
  XProcessSerialNumberList left;
  XRunningApplicationsList::GetProcesses(left, false);
  ASSERT_EQ(left.GetCount(), 1);
  EXPECT_TRUE(SamePSN(left[0], epsilon));

  AQuitApplications quitAll(AQuitApplications::kAll);
  EXPECT_EQ(quitAll.DoAction(), 3.0f);
  Settle(0.5);
  EXPECT_EQ(quitAll.DoAction(), 0.0f);
}

TEST_F(ApplicationActionsTest, SpecificActionsActOnlyOnARunningApplicationAndReportTheirSecondsAlways) {
  auto hide = Naming<AHideSpecificApp>("Alpha");
  auto show = Naming<AShowSpecificApp>("Alpha");
  auto quit = Naming<AQuitSpecificApp>("Alpha");
  EXPECT_EQ(hide->DoAction(), 20.0f);
  EXPECT_EQ(show->DoAction(), 20.0f);
  EXPECT_EQ(quit->DoAction(), 4.0f);
  EXPECT_EQ(Count(SimLogEntry::Kind::Iconify) + Count(SimLogEntry::Kind::Close), 0u);

  const ProcessSerialNumber alpha = StartApplication("Alpha");
  StartApplication("Beta");
  EXPECT_EQ(hide->DoAction(), 20.0f);
  Settle();
  EXPECT_TRUE(IsHidden(alpha));
  EXPECT_EQ(show->DoAction(), 20.0f);
  Settle();
  EXPECT_FALSE(IsHidden(alpha));
  EXPECT_EQ(quit->DoAction(), 4.0f);
  Settle(0.5);
  EXPECT_FALSE(XRunningApplicationsList::IsProcessRunning(alpha));

  CFCS title(quit->GetTitle());
  EXPECT_EQ(XTestUTF8(title.Get()), "Quit Alpha App");
}

// A settings panel is an entry of the settings application: opening it starts that, and the
// macro waits until it is in front.
TEST_F(ApplicationActionsTest, APreferencePaneOpensItsEntryAndCompletesOnceItIsInFront) {
  const qvdesktop::DesktopEntry pane = mEntries.at("Gamma");
  FSRef file;
  ASSERT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8*>(pane.path.c_str()), &file, nullptr), noErr);
  AOpenPrefPane action;
  action.SetFile(file);
  CFCS title(action.GetTitle());
  EXPECT_EQ(XTestUTF8(title.Get()), "Open the Gamma App settings");
  mSim->Processes().SetLaunchHandler([&](const qvdesktop::DesktopEntry&, const std::vector<std::string>&,
                                         qvdesktop::ProcessIdentity inProcess) {
    mSim->Windows().OpenWindow(inProcess, {.title = "Settings", .instanceName = "gamma", .className = "Gamma"});
  });
  EXPECT_EQ(action.DoAction(), 10.0f);
  EXPECT_EQ(Count(SimLogEntry::Kind::Launch), 1u);
  EXPECT_FALSE(action.IsActionCompleted());
  Settle();
  mSim->Windows().UserActivates(mSim->GetWindowList().Windows().front().id);
  Settle();
  EXPECT_TRUE(action.IsActionCompleted());

  AOpenPrefPane unset;
  EXPECT_EQ(unset.DoAction(), 10.0f);
  EXPECT_TRUE(unset.IsActionCompleted());
  EXPECT_THAT(gAssertions, ElementsAre("LSOpenFromRefSpec( &theLaunchSpec, __null ) == 0 "));
}

}  // namespace
