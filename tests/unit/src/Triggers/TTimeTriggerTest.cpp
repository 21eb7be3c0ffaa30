#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <memory>
#include <optional>
#include <string>

#include "CFMethods/CFContainer.h"
#include "CoreFoundation/CFDate.h"
#include "Triggers/TTimeTrigger.h"
#include "Triggers/TTimeTriggerManager.h"
#include "XCAF/XNotificationCenter.h"
#include "support/EngineTestSupport.h"
#include "support/TriggerRunRecorder.h"

namespace {

struct Local {
  int year, month, day, hour, minute;
  double second = 0;
};

// New York: daylight-saving time began on 8 March 2026 at 2:00 and ended on 1 November at 2:00.
// 25 December 2026 is a Friday.
class TTimeTriggerTest : public EngineTest {
 protected:
  void SetUp() override {
    const char* zone = getenv("TZ");
    if (zone) mPreviousZone = zone;
    setenv("TZ", "America/New_York", 1);
    tzset();
    EngineTest::SetUp();
  }
  void TearDown() override {
    mMacros.clear();
    TTimeTriggerManager::SetLaunchedAsLoginItem(false);
    EngineTest::TearDown();
    if (mPreviousZone)
      setenv("TZ", mPreviousZone->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

  static CFAbsoluteTime At(const Local& local) {
    CFGregorianDate date = {local.year, static_cast<SInt8>(local.month), static_cast<SInt8>(local.day),
                            static_cast<SInt8>(local.hour), static_cast<SInt8>(local.minute), local.second};
    return CFGregorianDateGetAbsoluteTime(date, CFTimeZoneCopySystem());
  }
  static std::string LocalText(double at) {
    if (at < 0) return "never";
    const CFGregorianDate date = CFAbsoluteTimeGetGregorianDate(at, CFTimeZoneCopySystem());
    char text[64];
    snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02.0f", static_cast<int>(date.year), date.month, date.day,
             date.hour, date.minute, date.second);
    return text;
  }
  static void Post(const char* name) {
    CFCS cfName(Text(name));
    XNotificationCenter::PostNotification(cfName.Get(), NULL, true);
    QCoreApplication::processEvents();
  }
  // Sets the wall clock to that local time; no timer fires on the way.
  void SetWallClock(const Local& local) { mClock->StepWallClock(At(local) - CFAbsoluteTimeGetCurrent()); }

  static TTimeTrigger* NewTrigger(TTimeTrigger::ExecuteType type, int hour, int minute, UInt16 days = 127) {
    auto* trigger = static_cast<TTimeTrigger*>(TTriggerFactory(kTrigger_Time).CreateTrigger());
    trigger->SetExecuteType(type);
    trigger->SetTime(static_cast<SInt8>(hour), static_cast<SInt8>(minute));
    trigger->SetWhichDays(days);
    return trigger;
  }

  TriggerRunRecorder mRecorder;
  std::vector<std::unique_ptr<MMacro>> mMacros;
  std::optional<std::string> mPreviousZone;
};

TEST_F(TTimeTriggerTest, NextFireTimesFollowTheDaysTheWindowsAndTheLocalClock) {
  constexpr UInt16 kWeekdays = 31, kSaturday = 32;
  const struct {
    const char* what;
    TTimeTrigger::ExecuteType type;
    int hour, minute, finishHour, finishMinute, repeat;
    UInt16 days;
    Local now;
    const char* expected;
  } cases[] = {
      {"weekday morning from Friday", TTimeTrigger::Time, 8, 30, 0, 0, 0, kWeekdays, {2026, 12, 25, 9, 0}, "2026-12-28 08:30:00"},
      {"exactly at its time", TTimeTrigger::Time, 8, 30, 0, 0, 0, kWeekdays, {2026, 12, 25, 8, 30}, "2026-12-28 08:30:00"},
      {"later today", TTimeTrigger::Time, 8, 30, 0, 0, 0, 127, {2026, 12, 25, 8, 29}, "2026-12-25 08:30:00"},
      {"over the spring change", TTimeTrigger::Time, 8, 30, 0, 0, 0, 127, {2026, 3, 7, 9, 0}, "2026-03-08 08:30:00"},
      {"over the autumn change", TTimeTrigger::Time, 8, 30, 0, 0, 0, 127, {2026, 10, 31, 9, 0}, "2026-11-01 08:30:00"},
      {"no days", TTimeTrigger::Time, 8, 30, 0, 0, 0, 0, {2026, 12, 25, 9, 0}, "never"},
      {"login", TTimeTrigger::Login, 8, 30, 0, 0, 0, 127, {2026, 12, 25, 9, 0}, "never"},
      {"window, next repeat", TTimeTrigger::While, 9, 0, 17, 0, 600, 127, {2026, 12, 25, 9, 5}, "2026-12-25 09:10:00"},
      {"window, repeat on its finish", TTimeTrigger::While, 9, 0, 17, 0, 600, 127, {2026, 12, 25, 16, 55}, "2026-12-25 17:00:00"},
      {"window, at its finish", TTimeTrigger::While, 9, 0, 17, 0, 600, 127, {2026, 12, 25, 17, 0}, "2026-12-26 09:00:00"},
      {"window, before it opens", TTimeTrigger::While, 9, 0, 17, 0, 600, 127, {2026, 12, 25, 7, 0}, "2026-12-25 09:00:00"},
      {"night window, before midnight", TTimeTrigger::While, 22, 0, 2, 0, 3600, 127, {2026, 12, 25, 23, 30}, "2026-12-26 00:00:00"},
      {"night window, after midnight", TTimeTrigger::While, 22, 0, 2, 0, 3600, kSaturday, {2026, 12, 26, 1, 30}, "2026-12-26 02:00:00"},
      {"night window, day not chosen", TTimeTrigger::While, 22, 0, 2, 0, 3600, kSaturday, {2026, 12, 25, 1, 30}, "2026-12-26 22:00:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<TTimeTrigger> trigger(NewTrigger(c.type, c.hour, c.minute, c.days));
    trigger->SetFinishTime(static_cast<SInt8>(c.finishHour), static_cast<SInt8>(c.finishMinute));
    if (c.repeat) trigger->SetRepeatTime(c.repeat);
    EXPECT_EQ(LocalText(trigger->GetNextFireTime(At(c.now))), c.expected);
  }
}

TEST_F(TTimeTriggerTest, ATimeThatDoesNotExistThatDayStillComesInTheFuture) {
  // 2:30 was skipped on 8 March 2026: the trigger must neither give up nor fire in the past.
  std::unique_ptr<TTimeTrigger> trigger(NewTrigger(TTimeTrigger::Time, 2, 30));
  for (const Local& now : {Local{2026, 3, 8, 1, 59}, Local{2026, 3, 8, 3, 5}}) {
    const double next = trigger->GetNextFireTime(At(now));
    EXPECT_GT(next, At(now)) << LocalText(next);
    EXPECT_LT(next, At(now) + 2 * 86400.0) << LocalText(next);
  }
  EXPECT_EQ(LocalText(trigger->GetNextFireTime(At({2026, 3, 8, 3, 5}))), "2026-03-09 02:30:00");
}

TEST_F(TTimeTriggerTest, DictionaryValuesOutOfRangeFallBackToTheirDefaults) {
  const struct {
    const char* what;
    std::vector<std::pair<const char*, SInt64>> numbers;
    bool repeat;
    TTimeTrigger::ExecuteType type;
    int hour, minutes, repeatTime, days;
  } cases[] = {
      {"repeat makes a window", {}, true, TTimeTrigger::While, 8, 30, 60, 127},
      {"extra day bits", {{"WhichDays", 255}}, false, TTimeTrigger::Time, 8, 30, 60, 127},
      {"negative days", {{"WhichDays", -1}}, false, TTimeTrigger::Time, 8, 30, 60, 127},
      {"days too large", {{"WhichDays", 65536}}, false, TTimeTrigger::Time, 8, 30, 60, 127},
      {"weekends", {{"WhichDays", 96}}, false, TTimeTrigger::Time, 8, 30, 60, 96},
      {"no repeat time in a window", {{"RepeatTime", 0}}, true, TTimeTrigger::While, 8, 30, 60, 127},
      {"hour and minutes out of range", {{"TimeHour", 25}, {"TimeMinutes", 60}}, false, TTimeTrigger::Time, 8, 30, 60, 127},
      {"negative hour", {{"TimeHour", -1}, {"TimeMinutes", 5}}, false, TTimeTrigger::Time, 8, 5, 60, 127},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CFCS kind(Text("Time")), type(Text("Time"));
    CFContainer<CFMutableDictionaryRef> dictionary(
        CreateDictionaryOf({{"MacroTriggerType", kind.Get()}, {"ExecuteType", type.Get()}}));
    for (const auto& [key, value] : c.numbers) {
      CFCS cfKey(Text(key));
      CFContainer<CFNumberRef> number(CreateIntNumber(value));
      CFDictionarySetValue(dictionary.Get(), cfKey.Get(), number.Get());
    }
    if (c.repeat) CFDictionarySetValue(dictionary.Get(), CFSTR("Repeat"), kCFBooleanTrue);
    std::unique_ptr<TBaseTrigger> read(TBaseTrigger::CreateTriggerFromDictionary(dictionary.Get()));
    auto* trigger = dynamic_cast<TTimeTrigger*>(read.get());
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(trigger->GetExecuteType(), c.type);
    EXPECT_EQ(trigger->GetHour(), c.hour);
    EXPECT_EQ(trigger->GetMinutes(), c.minutes);
    EXPECT_EQ(trigger->GetRepeatTime(), c.repeatTime);
    EXPECT_EQ(trigger->GetWhichDays(), c.days);
    // What is written reads back the same.
    CFContainer<CFMutableDictionaryRef> written(trigger->CreateDictionary());
    std::unique_ptr<TBaseTrigger> again(TBaseTrigger::CreateTriggerFromDictionary(written.Get()));
    CFContainer<CFMutableDictionaryRef> rewritten(again->CreateDictionary());
    EXPECT_TRUE(CFEqual(written.Get(), rewritten.Get()));
  }
}

TEST_F(TTimeTriggerTest, AnUnknownExecuteTypeIsRejected) {
  for (const char* type : std::vector<const char*>{"Sometimes", "login", nullptr}) {
    SCOPED_TRACE(type ? type : "(none)");
    CFCS kind(Text("Time")), name(Text(type ? type : ""));
    CFContainer<CFMutableDictionaryRef> dictionary(CreateDictionaryOf({{"MacroTriggerType", kind.Get()}}));
    if (type) CFDictionarySetValue(dictionary.Get(), CFSTR("ExecuteType"), name.Get());
    const Thrown thrown = ThrownBy([&] { delete TBaseTrigger::CreateTriggerFromDictionary(dictionary.Get()); });
    EXPECT_EQ(thrown.code, -123);
    EXPECT_NE(thrown.message.find("executeType >= 0"), std::string::npos);
  }
}

TEST_F(TTimeTriggerTest, ARegisteredTriggerFiresOnTimeAndArmsForItsNextDay) {
  SetWallClock({2026, 12, 25, 8, 29, 57});
  auto* trigger = NewTrigger(TTimeTrigger::Time, 8, 30);
  mMacros.push_back(NewMacroWithTrigger("morning", trigger));
  ASSERT_NE(trigger->GetTimeTriggerRef(), nullptr);
  const double start = qvcf::RunLoopMonotonicNow();
  mClock->Advance(2.9);
  EXPECT_TRUE(mRecorder.runs.empty());
  mClock->Advance(0.2);
  const std::vector<double> times = mRecorder.TimesOf("morning", start);
  ASSERT_EQ(times.size(), 1u);
  EXPECT_NEAR(times[0], 3.0, 1e-3);
  EXPECT_EQ(LocalText(trigger->GetTimeTriggerRef()->GetFireTime()), "2026-12-26 08:30:00");

  mMacros.front()->UnregisterTriggers();
  EXPECT_EQ(trigger->GetTimeTriggerRef(), nullptr);
  EXPECT_TRUE(TimeTriggerTimer::LiveTimers().empty());
}

TEST_F(TTimeTriggerTest, AStepOfTheWallClockOrAWakeArmsTheTimersAgain) {
  SetWallClock({2026, 12, 25, 7, 30});
  mMacros.push_back(NewMacroWithTrigger("morning", NewTrigger(TTimeTrigger::Time, 8, 30)));
  const double start = qvcf::RunLoopMonotonicNow();
  // Set forward by 40 minutes: the trigger fires 20 minutes on, not an hour.
  mClock->StepWallClock(40 * 60);
  mClock->Advance(30 * 60);
  std::vector<double> times = mRecorder.TimesOf("morning", start);
  ASSERT_EQ(times.size(), 1u);
  EXPECT_NEAR(times[0], 20 * 60, 6.0);

  // Set back by an hour while asleep: the wake arms it for 8:30 the same day again.
  auto* trigger = static_cast<TTimeTrigger*>(mMacros.front()->GetTriggers().Get(0));
  EXPECT_EQ(LocalText(trigger->GetTimeTriggerRef()->GetFireTime()), "2026-12-26 08:30:00");
  mClock->StepWallClock(-3600);
  Post("ZX_SystemPowerWake");
  EXPECT_EQ(LocalText(trigger->GetTimeTriggerRef()->GetFireTime()), "2026-12-25 08:30:00");
  mClock->Advance(51 * 60);
  EXPECT_EQ(mRecorder.TimesOf("morning", start).size(), 2u);
}

TEST_F(TTimeTriggerTest, LoginTriggersFireAtLaunchOnlyWhenStartedAtLogin) {
  auto* login = TTimeTriggerFactory::CreateLoginTrigger();
  mMacros.push_back(NewMacroWithTrigger("login", login));
  EXPECT_EQ(login->GetNextFireTime(CFAbsoluteTimeGetCurrent()), -1.0);
  // Nothing of a login trigger waits for the clock: no timer runs for it.
  EXPECT_EQ(mClock->ScheduledTimerCount(), 0u);
  Post("ZX_PerformLaunchActions");
  EXPECT_TRUE(mRecorder.runs.empty());

  TTimeTriggerManager::SetLaunchedAsLoginItem(true);
  Post("ZX_PerformLaunchActions");
  EXPECT_EQ(mRecorder.Macros(), std::vector<std::string>{"login"});
  mMacros.front()->UnregisterTriggers();
  Post("ZX_PerformLaunchActions");
  EXPECT_EQ(mRecorder.runs.size(), 1u);
}

}  // namespace
