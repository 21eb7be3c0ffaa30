#include <gtest/gtest.h>

#include <memory>

#include "CFMethods/CFContainer.h"
#include "CFMethods/CFFunctions.h"
#include "Triggers/TApplicationTrigger.h"
#include "Triggers/TApplicationTriggerManager.h"
#include "Triggers/TTriggerManagerDomain.h"
#include "support/EngineTestSupport.h"
#include "support/SimApplicationsTestSupport.h"
#include "support/TriggerRunRecorder.h"

namespace {

std::string StringOf(CFDictionaryRef dictionary, const char* key) {
  CFCS cfKey(Text(key));
  CFStringRef value = nullptr;
  if (!dictionary->Get(cfKey.Get(), value)) return "<none>";
  return XTestUTF8(value);
}

class TApplicationTriggerTest : public SimApplicationsTest {
 protected:
  void SetUp() override {
    // Made before the running list is reset, so that the manager hears only what the test
    // hands it.
    TTriggerManagerDomain::CreateManagers();
    SimApplicationsTest::SetUp();
    mManager = dynamic_cast<TApplicationTriggerManager*>(TTriggerManagerDomain::GetManager(kTrigger_Application));
    ASSERT_NE(mManager, nullptr);
    InstallApplication("Alpha");
    InstallApplication("Beta");
    XRunningApplicationsList::Start();
  }
  void TearDown() override {
    mMacros.clear();
    SimApplicationsTest::TearDown();
  }

  TApplicationTrigger* NewTrigger(const ProcessSerialNumber& psn, TApplicationTrigger::FireType type, SInt32 repeat = 60) {
    auto* trigger = static_cast<TApplicationTrigger*>(TTriggerFactory(kTrigger_Application).CreateTrigger());
    trigger->SetApplication(XApplicationIdentifier(psn));
    trigger->SetFireType(type);
    trigger->SetRepeatTime(repeat);
    return trigger;
  }
  void AddMacro(const char* name, TApplicationTrigger* trigger) { mMacros.push_back(NewMacroWithTrigger(name, trigger)); }

  FSRef BundleOf(const ProcessSerialNumber& psn) {
    FSRef bundle{};
    EXPECT_EQ(XApplicationIdentifier(psn).GetFSRef(&bundle), noErr);
    return bundle;
  }
  void Launched(const ProcessSerialNumber& psn) { mManager->HandleAppLaunched(psn, BundleOf(psn), false); }
  void Quit(const ProcessSerialNumber& psn) { mManager->HandleAppQuit(psn, BundleOf(psn), false); }
  void FrontChanged(const ProcessSerialNumber& to, const ProcessSerialNumber& from) {
    mManager->HandleFrontAppChanged(to, from);
  }

  TriggerRunRecorder mRecorder;
  TApplicationTriggerManager* mManager = nullptr;
  std::vector<std::unique_ptr<MMacro>> mMacros;
};

TEST_F(TApplicationTriggerTest, FireTypesReadFromCurrentOrLegacyKeys) {
  const struct {
    const char* fireType2;
    const char* fireType;
    bool repeat;
    TApplicationTrigger::FireType expected;
  } cases[] = {
      {nullptr, "Launch", true, TApplicationTrigger::WhileRunning},
      {nullptr, "Activate", true, TApplicationTrigger::WhileActive},
      {nullptr, "Quit", true, TApplicationTrigger::Quit},
      {nullptr, "Deactivate", false, TApplicationTrigger::Deactivate},
      {nullptr, "Sometimes", false, TApplicationTrigger::Activate},
      {nullptr, nullptr, false, TApplicationTrigger::Activate},
      {"WhileRunning", "Activate", false, TApplicationTrigger::WhileRunning},
      {"Quit", "Launch", true, TApplicationTrigger::Quit},
      {"quit", "Launch", true, TApplicationTrigger::WhileRunning},
  };
  const ProcessSerialNumber alpha = StartApplication("Alpha");
  CFContainer<CFMutableDictionaryRef> application(XApplicationIdentifier(alpha).CreateDictionary());
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.fireType2 ? c.fireType2 : "-") + "/" + (c.fireType ? c.fireType : "-"));
    CFCS kind(Text("Application"));
    CFContainer<CFMutableDictionaryRef> dictionary(
        CreateDictionaryOf({{"MacroTriggerType", kind.Get()}, {"Application", application.Get()}}));
    CFCS two(Text(c.fireType2 ? c.fireType2 : "")), one(Text(c.fireType ? c.fireType : ""));
    if (c.fireType2) CFDictionarySetValue(dictionary.Get(), CFSTR("FireType2"), two.Get());
    if (c.fireType) CFDictionarySetValue(dictionary.Get(), CFSTR("FireType"), one.Get());
    CFDictionarySetValue(dictionary.Get(), CFSTR("TriggerRepeat"), c.repeat ? kCFBooleanTrue : kCFBooleanFalse);
    std::unique_ptr<TBaseTrigger> trigger(TBaseTrigger::CreateTriggerFromDictionary(dictionary.Get()));
    auto* app = dynamic_cast<TApplicationTrigger*>(trigger.get());
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->GetFireType(), c.expected);
    EXPECT_EQ(app->GetRepeatTime(), 60);
  }
}

TEST_F(TApplicationTriggerTest, WritingKeepsTheLegacyKeysAndReadsBackTheSame) {
  const ProcessSerialNumber alpha = StartApplication("Alpha");
  std::unique_ptr<TApplicationTrigger> trigger(NewTrigger(alpha, TApplicationTrigger::WhileActive, 90));
  CFContainer<CFMutableDictionaryRef> written(trigger->CreateDictionary());
  EXPECT_EQ(StringOf(written.Get(), "FireType2"), "WhileActive");
  EXPECT_EQ(StringOf(written.Get(), "FireType"), "Activate");
  bool repeat = false;
  EXPECT_TRUE(written->Get(CFSTR("TriggerRepeat"), repeat));
  EXPECT_TRUE(repeat);

  std::unique_ptr<TBaseTrigger> read(TBaseTrigger::CreateTriggerFromDictionary(written.Get()));
  CFContainer<CFMutableDictionaryRef> rewritten(read->CreateDictionary());
  EXPECT_TRUE(CFEqual(written.Get(), rewritten.Get()));
  EXPECT_EQ(read->Compare(trigger.get()), 0);
  EXPECT_NE(read->GetSerialNumber(), trigger->GetSerialNumber());
}

TEST_F(TApplicationTriggerTest, ADictionaryWithoutApplicationIsRejected) {
  CFCS kind(Text("Application"));
  CFContainer<CFMutableDictionaryRef> dictionary(CreateDictionaryOf({{"MacroTriggerType", kind.Get()}}));
  const Thrown thrown = ThrownBy([&] { delete TBaseTrigger::CreateTriggerFromDictionary(dictionary.Get()); });
  EXPECT_EQ(thrown.code, -123);
  EXPECT_NE(thrown.message.find("app"), std::string::npos);
}

TEST_F(TApplicationTriggerTest, LaunchSwitchAndQuitFireInOrderWithThePreviousApplicationFirst) {
  const ProcessSerialNumber alpha = StartApplication("Alpha");
  const ProcessSerialNumber beta = StartApplication("Beta");
  AddMacro("alpha launches", NewTrigger(alpha, TApplicationTrigger::Launch));
  AddMacro("beta activates", NewTrigger(beta, TApplicationTrigger::Activate));
  AddMacro("alpha deactivates", NewTrigger(alpha, TApplicationTrigger::Deactivate));
  AddMacro("alpha activates", NewTrigger(alpha, TApplicationTrigger::Activate));
  AddMacro("alpha quits", NewTrigger(alpha, TApplicationTrigger::Quit));

  Launched(alpha);
  FrontChanged(beta, alpha);
  FrontChanged(alpha, beta);
  Quit(alpha);
  EXPECT_EQ(mRecorder.Macros(), (std::vector<std::string>{"alpha launches", "alpha deactivates", "beta activates",
                                                          "alpha activates", "alpha quits"}));

  // Unregistered triggers stay silent.
  for (auto& macro : mMacros) macro->UnregisterTriggers();
  Launched(alpha);
  FrontChanged(beta, alpha);
  EXPECT_EQ(mRecorder.runs.size(), 5u);
}

TEST_F(TApplicationTriggerTest, WhileActiveRepeatsUntilDeactivatedAndWaitsOutItsLastRun) {
  const ProcessSerialNumber alpha = StartApplication("Alpha");
  const ProcessSerialNumber beta = StartApplication("Beta");
  AddMacro("repeat", NewTrigger(alpha, TApplicationTrigger::WhileActive, 60));
  const double start = qvcf::RunLoopMonotonicNow();

  FrontChanged(alpha, beta);
  mClock->Advance(130);
  FrontChanged(beta, alpha);
  mClock->Advance(200);
  std::vector<double> times = mRecorder.TimesOf("repeat", start);
  ASSERT_EQ(times.size(), 3u);
  EXPECT_NEAR(times[0], 0, 1e-3);
  EXPECT_NEAR(times[1], 60, 1e-3);
  EXPECT_NEAR(times[2], 120, 1e-3);

  // Last run at 120; back in front at 330 runs at once. Leaving and coming back 20 seconds
  // after a run waits the other 40.
  FrontChanged(alpha, beta);
  mClock->Advance(20);
  FrontChanged(beta, alpha);
  FrontChanged(alpha, beta);
  mClock->Advance(39.5);
  EXPECT_EQ(mRecorder.TimesOf("repeat", start).size(), 4u);
  mClock->Advance(1);
  times = mRecorder.TimesOf("repeat", start);
  ASSERT_EQ(times.size(), 5u);
  EXPECT_NEAR(times[3], 330, 1e-3);
  EXPECT_NEAR(times[4], 390, 1e-3);
  FrontChanged(beta, alpha);
}

TEST_F(TApplicationTriggerTest, RegisteringWhileTheApplicationRunsEngagesAtOnce) {
  const ProcessSerialNumber alpha = StartApplication("Alpha");
  auto* running = NewTrigger(alpha, TApplicationTrigger::WhileRunning, 30);
  AddMacro("running", running);
  EXPECT_TRUE(running->IsTriggerEngaged());
  mClock->Advance(0.01);
  EXPECT_EQ(mRecorder.runs.size(), 1u);
  mClock->Advance(31);
  EXPECT_EQ(mRecorder.runs.size(), 2u);
  Quit(alpha);
  EXPECT_FALSE(running->IsTriggerEngaged());
  mClock->Advance(100);
  EXPECT_EQ(mRecorder.runs.size(), 2u);
}

}  // namespace
