#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "support/EngineTestSupport.h"
#include "Defines/ZXPreferenceKeys.h"
#include "XCAF/ZXPreferences.h"
#include "Defines/ZXIconRegistry.h"
#include "Carbon/KeyRepeatThresholds.h"
#include "desktop/sim/SimDesktop.h"
#include "Carbon/OSTypes.h"
#include "Triggers/TBaseTrigger.h"
#include "Triggers/TBaseTriggerTypeManager.h"
#include "Triggers/THotKeyTrigger.h"
#include "Triggers/TTriggerManagerDomain.h"

namespace {

// A kind whose destructor does not unregister it, leaving that to the base.
class ForgetfulTrigger : public TBaseTrigger {
 public:
  explicit ForgetfulTrigger(std::shared_ptr<ActionJournal> journal)
      : TBaseTrigger(TTriggerFactory(kTrigger_Time)), mJournal(std::move(journal)) {}
  void SaveToDictionary(CFMutableDictionaryRef) const override {}
  void LoadFromDictionary(CFDictionaryRef) override {}
  int Compare(const TBaseTrigger*) const override { return 0; }
  TBaseTrigger* Clone() const override { return new ForgetfulTrigger(mJournal); }
  TriggerType GetTriggerType() const override { return kTrigger_Time; }
  CFStringRef GetTitle() const override { return Text("forgetful"); }
  CFStringRef GetDescription() const override { return Text("forgetful"); }
  void ExecuteMacro() override { mJournal->Note("macro run"); }

 private:
  std::shared_ptr<ActionJournal> mJournal;
};

class TBaseTriggerTest : public EngineTest {
 protected:
  // The times at which the held trigger ran its macro, relative to when it was engaged.
  std::vector<double> RunTimes(double engagedAt) const {
    std::vector<double> times = mJournal->TimesOf("macro run");
    for (double& t : times) t -= engagedAt;
    return times;
  }
  static void ExpectTimes(const std::vector<double>& actual, const std::vector<double>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4) << "run " << i;
  }
  RecordingTrigger mTrigger{mJournal};
};

TEST_F(TBaseTriggerTest, DictionariesNameTheirKindByCurrentOrLegacyName) {
  const struct {
    const char* name;
    TriggerType type;
  } cases[] = {{"HotKey", kTrigger_HotKey},           {"Wake", kTrigger_Wake},
               {"MacroPalette", kTrigger_MacroPalette}, {"FloatingPalette", kTrigger_MacroPalette},
               {"StatusMenu", kTrigger_StatusMenu},     {"MenuBar", kTrigger_StatusMenu},
               {"PublicWeb", kTrigger_PublicWeb}};
  CFContainer<CFNumberRef> zero(CreateIntNumber(0));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CFCS name(Text(c.name));
    CFContainer<CFMutableDictionaryRef> dictionary(
        CreateDictionaryOf({{"MacroTriggerType", name.Get()}, {"KeyCode", zero.Get()}, {"Modifiers", zero.Get()}}));
    std::unique_ptr<TBaseTrigger> trigger(TBaseTrigger::CreateTriggerFromDictionary(dictionary.Get()));
    EXPECT_EQ(trigger->GetTriggerType(), c.type);
    EXPECT_EQ(trigger->GetMacro(), nullptr);
  }
}

TEST_F(TBaseTriggerTest, UnusableDictionariesAreRejectedWithTheFailedCondition) {
  CFCS none(Text("NONE")), wrongCase(Text("hotkey")), unknown(Text("Telepathy"));
  CFContainer<CFNumberRef> number(CreateIntNumber(1));
  for (CFTypeRef type : {static_cast<CFTypeRef>(none.Get()), static_cast<CFTypeRef>(wrongCase.Get()),
                         static_cast<CFTypeRef>(unknown.Get()), static_cast<CFTypeRef>(number.Get()),
                         static_cast<CFTypeRef>(nullptr)}) {
    CFContainer<CFMutableDictionaryRef> dictionary(CreateDictionaryOf({}));
    if (type) CFDictionarySetValue(dictionary.Get(), CFSTR("MacroTriggerType"), type);
    const Thrown thrown = ThrownBy([&] { delete TBaseTrigger::CreateTriggerFromDictionary(dictionary.Get()); });
    EXPECT_EQ(thrown.code, -123);
    EXPECT_EQ(thrown.message, "type != kTrigger_NONE");
  }
  const Thrown thrown = ThrownBy([&] { delete TBaseTrigger::CreateTriggerFromDictionary(nullptr); });
  EXPECT_EQ(thrown.message, "dictionary && dictionary->IsCorrectTypeID()");
}

TEST_F(TBaseTriggerTest, AKindsOwnReadingFailureReachesTheCaller) {
  CFCS hotKey(Text("HotKey"));
  CFContainer<CFNumberRef> code(CreateIntNumber(48));
  CFContainer<CFMutableDictionaryRef> noModifiers(
      CreateDictionaryOf({{"MacroTriggerType", hotKey.Get()}, {"KeyCode", code.Get()}}));
  const Thrown thrown = ThrownBy([&] { delete TBaseTrigger::CreateTriggerFromDictionary(noModifiers.Get()); });
  EXPECT_EQ(thrown.code, -123);
  EXPECT_EQ(thrown.message, "dictionary->Get( CFSTR(\"Modifiers\"), mModifiers )");
}

TEST_F(TBaseTriggerTest, StoredTriggersRoundTripTheirDictionaryUnchanged) {
  CFCS text(Text("TextEdit")), legacy(Text("MenuBar")), current(Text("StatusMenu"));
  CFContainer<CFNumberRef> number(CreateIntNumber(3));
  for (SInt32 type : {kTrigger_HID, kTrigger_MIDI}) {
    SCOPED_TRACE(type);
    CFContainer<CFMutableDictionaryRef> original(CreateDictionaryOf(
        {{"MacroTriggerType", gTriggerTypeNames[type]}, {"Application", text.Get()}, {"When", number.Get()}}));
    std::unique_ptr<TBaseTrigger> trigger(new TStoredTrigger(TTriggerFactory(static_cast<TriggerType>(type)),
                                                             static_cast<TriggerType>(type)));
    trigger->LoadFromDictionary(original.Get());
    std::unique_ptr<TBaseTrigger> clone(trigger->Clone());
    CFContainer<CFMutableDictionaryRef> written(clone->CreateDictionary());
    EXPECT_TRUE(CFEqual(written.Get(), original.Get()));
    EXPECT_EQ(clone->Compare(trigger.get()), 0);
  }
  // A legacy name is written back under the current one.
  CFContainer<CFMutableDictionaryRef> old(CreateDictionaryOf({{"MacroTriggerType", legacy.Get()}}));
  std::unique_ptr<TBaseTrigger> trigger(TBaseTrigger::CreateTriggerFromDictionary(old.Get()));
  CFContainer<CFMutableDictionaryRef> written(trigger->CreateDictionary());
  EXPECT_TRUE(CFEqual(CFDictionaryGetValue(written.Get(), CFSTR("MacroTriggerType")), current.Get()));
}

TEST_F(TBaseTriggerTest, HotKeyDictionariesChooseTheFireTypeAndKeepFourModifiers) {
  CFCS hotKey(Text("HotKey")), released(Text("Released")), bogus(Text("pressed"));
  CFContainer<CFNumberRef> code(CreateIntNumber(48)), modifiers(CreateIntNumber(0x1B00 | 0x0400));
  const struct {
    const char* name;
    CFTypeRef repeat;
    CFTypeRef fireType;
    THotKeyTrigger::FireType expected;
  } cases[] = {{"neither", nullptr, nullptr, THotKeyTrigger::Pressed},
               {"repeat only", kCFBooleanTrue, nullptr, THotKeyTrigger::WhileDown},
               {"fire type wins", kCFBooleanTrue, released.Get(), THotKeyTrigger::Released},
               {"unknown fire type", kCFBooleanTrue, bogus.Get(), THotKeyTrigger::WhileDown}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CFContainer<CFMutableDictionaryRef> dictionary(CreateDictionaryOf(
        {{"MacroTriggerType", hotKey.Get()}, {"KeyCode", code.Get()}, {"Modifiers", modifiers.Get()}}));
    if (c.repeat) CFDictionarySetValue(dictionary.Get(), CFSTR("TriggerRepeat"), c.repeat);
    if (c.fireType) CFDictionarySetValue(dictionary.Get(), CFSTR("FireType"), c.fireType);
    std::unique_ptr<TBaseTrigger> trigger(TBaseTrigger::CreateTriggerFromDictionary(dictionary.Get()));
    THotKeyTrigger* key = trigger->GetHotKeyTrigger();
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->GetKeyCode(), 48u);
    EXPECT_EQ(key->GetModifiers(), 0x1B00u);
    EXPECT_EQ(key->GetFireType(), c.expected);

    CFContainer<CFMutableDictionaryRef> written(trigger->CreateDictionary());
    std::unique_ptr<TBaseTrigger> reread(TBaseTrigger::CreateTriggerFromDictionary(written.Get()));
    EXPECT_EQ(reread->Compare(trigger.get()), 0);
    EXPECT_EQ(CFDictionaryGetValue(written.Get(), CFSTR("TriggerRepeat")),
              c.expected == THotKeyTrigger::WhileDown ? kCFBooleanTrue : kCFBooleanFalse);
  }
}

TEST_F(TBaseTriggerTest, AHeldTriggerRepeatsAfterTheThresholdAtTheIntervalUntilTheMaximumTime) {
  // A step of the wall clock (a time-server correction, a resume) while the key is held
  // changes nothing: the maximum time is measured on the event time.
  const struct {
    bool fireNow;
    double wallStep;
    std::vector<double> runs;
  } cases[] = {{true, 0, {0.0, 0.5, 0.6, 0.7, 0.8}},
               {false, 0, {0.5, 0.6, 0.7, 0.8}},
               {true, 3600, {0.0, 0.5, 0.6, 0.7, 0.8}},
               {true, -3600, {0.0, 0.5, 0.6, 0.7, 0.8}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "fire now " << c.fireNow << ", wall step " << c.wallStep);
    mJournal->entries.clear();
    const double engagedAt = Elapsed();
    mTrigger.Engage(c.fireNow, 0.5, 0.1, 0.75);
    mClock->StepWallClock(c.wallStep);
    AdvanceTo(engagedAt + 3.0);
    ExpectTimes(RunTimes(engagedAt), c.runs);
    EXPECT_FALSE(mTrigger.IsTriggerEngaged());
    EXPECT_FALSE(mTrigger.IsTriggerRepeating());
  }
}

TEST_F(TBaseTriggerTest, WithoutAMaximumTimeATriggerRepeatsUntilReleased) {
  mTrigger.Engage(true, 0.5, 0.1, kNoRepeatTimeLimit);
  EXPECT_TRUE(mTrigger.IsTriggerRepeating());
  AdvanceTo(60.05);
  EXPECT_EQ(RunTimes(0).size(), 2u + 595u);
  mTrigger.Disengage();
  EXPECT_FALSE(mTrigger.IsTriggerRepeating());
  AdvanceTo(70.0);
  EXPECT_EQ(RunTimes(0).size(), 597u);
}

TEST_F(TBaseTriggerTest, EngagingTwiceOrReleasingTwiceChangesNothing) {
  mTrigger.Engage(false, 0.5, 0.1, kNoRepeatTimeLimit);
  AdvanceTo(0.3);
  mTrigger.Engage(true, 0.2, 0.2, 0.1);  // ignored: the first timeline goes on
  AdvanceTo(0.55);
  ExpectTimes(RunTimes(0), {0.5});
  mTrigger.Disengage();
  mTrigger.Disengage();
  EXPECT_FALSE(mTrigger.IsTriggerEngaged());
  AdvanceTo(2.0);
  ExpectTimes(RunTimes(0), {0.5});
}

// The keyboard's values stand for the constants, and for repeat times of zero or less, which
// would otherwise fire once or spin; a "MaxKeyRepeatTime" of zero or less reads as 10 s.
TEST_F(TBaseTriggerTest, SystemAndUnusableRepeatTimesResolveToTheKeyboardsOwn) {
  const double threshold = LMGetKeyThresh() / 60.0;
  const double interval = LMGetKeyRepThresh() / 60.0;
  ASSERT_GT(threshold, 0);
  ASSERT_GT(interval, 0);
  ASSERT_TRUE(ZXPreferences::SetFloat(kPref_MaxKeyRepeatTime, 0.0f));
  const struct {
    const char* name;
    double threshold;
    double interval;
  } cases[] = {{"system constants", kKeyRepeatThreshold, kKeyRepeatInterval}, {"zero", 0.0, 0.0}, {"negative", -0.5, -7.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mJournal->entries.clear();
    const double engagedAt = Elapsed();
    mTrigger.Engage(true, c.threshold, c.interval, kMaxKeyRepeatTime);
    AdvanceTo(engagedAt + threshold + 2.5 * interval);
    ExpectTimes(RunTimes(engagedAt), {0.0, threshold, threshold + interval, threshold + 2 * interval});
    AdvanceTo(engagedAt + 9.5);
    EXPECT_TRUE(mTrigger.IsTriggerEngaged());
    AdvanceTo(engagedAt + 10.5);
    EXPECT_FALSE(mTrigger.IsTriggerEngaged());
  }
}

// The keyboard's repeat comes from the desktop; a keyboard that reports none gets the X
// server's defaults of 660 ms and 25 per second.
TEST_F(TBaseTriggerTest, TheSystemRepeatTimesAreTheDesktopKeyboards) {
  auto* sim = new qvdesktop::sim::SimDesktop;
  std::unique_ptr<qvdesktop::Desktop> previous = qvdesktop::SetCurrentDesktop(std::unique_ptr<qvdesktop::Desktop>(sim));
  const struct {
    qvdesktop::KeyRepeat reported;
    double threshold;
    double interval;
  } cases[] = {{{0.25, 0.05}, 0.25, 0.05}, {{0.0, 0.0}, 0.66, 0.04}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.threshold);
    sim->Input().SetRepeat(c.reported);
    mJournal->entries.clear();
    const double engagedAt = Elapsed();
    mTrigger.Engage(true, kKeyRepeatThreshold, kKeyRepeatInterval, kNoRepeatTimeLimit);
    AdvanceTo(engagedAt + c.threshold + 2.5 * c.interval);
    mTrigger.Disengage();
    ExpectTimes(RunTimes(engagedAt), {0.0, c.threshold, c.threshold + c.interval, c.threshold + 2 * c.interval});
  }
  qvdesktop::SetCurrentDesktop(std::move(previous));
}

TEST_F(TBaseTriggerTest, FiringRunsTheMacroOnceAndUnregisteringReleasesAHeldTrigger) {
  mTrigger.Fire();
  EXPECT_EQ(RunTimes(0).size(), 1u);

  mTrigger.Register();
  mTrigger.Register();
  EXPECT_TRUE(mTrigger.IsRegistered());
  mTrigger.Engage(true, 0.5, 0.1, kNoRepeatTimeLimit);
  mTrigger.Unregister();
  EXPECT_FALSE(mTrigger.IsRegistered());
  EXPECT_FALSE(mTrigger.IsTriggerEngaged());
  AdvanceTo(2.0);
  EXPECT_EQ(RunTimes(0).size(), 1u);
}

TEST_F(TBaseTriggerTest, TheBaseUnregistersAndReleasesAKindThatDidNotUnregisterItself) {
  auto* trigger = new ForgetfulTrigger(mJournal);
  trigger->Register();
  trigger->Engage(true, 0.5, 0.1, kNoRepeatTimeLimit);
  delete trigger;
  AdvanceTo(2.0);
  EXPECT_TRUE(RunTimes(0).empty());
}

TEST_F(TBaseTriggerTest, CopiesTakeTheirOwnSerialNumberAndKeepTheKind) {
  std::unique_ptr<TBaseTrigger> copy(mTrigger.Clone());
  std::unique_ptr<TBaseTrigger> another(mTrigger.Clone());
  EXPECT_NE(copy->GetSerialNumber(), mTrigger.GetSerialNumber());
  EXPECT_EQ(another->GetSerialNumber(), copy->GetSerialNumber() + 1);
  EXPECT_TRUE(copy->GetFactory() == mTrigger.GetFactory());
  EXPECT_FALSE(copy->GetFactory() == TTriggerFactory(kTrigger_HotKey));
}

TEST_F(TBaseTriggerTest, TriggersShowTheirKindsIcon) {
  EXPECT_EQ(ImageOf(mTrigger.GetIcon()), ImageOf(TTriggerFactory(kTrigger_Time).GetIcon()));
  EXPECT_EQ(ImageOf(TTriggerFactory(kTrigger_Wake).GetIcon()), ImageOf(XIcon(kSystemIconsCreator, MakeOSType("root"))));
  EXPECT_NE(ImageOf(TTriggerFactory(kTrigger_Wake).GetIcon()), ImageOf(TTriggerFactory(kTrigger_PublicWeb).GetIcon()));
  const TTriggerFactory none(kTrigger_NONE);
  EXPECT_EQ(none.CreateTrigger(), nullptr);
  EXPECT_EQ(none.CreateManager(), nullptr);
  EXPECT_EQ(ImageOf(none.GetIcon()), ImageOf(XIcon(kZXIconCreator, kZXIconCreator)));
  EXPECT_EQ(LogLinesWith("Assertion Failed: mFactory").size(), 3u);
}

}  // namespace
