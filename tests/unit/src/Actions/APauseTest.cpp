// The pause action: its stored seconds with their fallback, and the wait it makes in a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>

#include "Actions/APause.h"
#include "Actions/HActionList.h"
#include "support/EngineTestSupport.h"

namespace {

// Ticks come at 0.010 s and then every millisecond.
constexpr double kFirstTick = 0.010;
constexpr double kTick = 0.001;
constexpr double kSlack = 0.0002;

class APauseTest : public EngineTest {};

CFNumberRef CreateDoubleNumber(double value) { return CFNumberCreate(nullptr, kCFNumberDoubleType, &value); }

TEST_F(APauseTest, SecondsAreReadAsADoubleAndOtherwiseAreOneAndAHalf) {
  CFContainer<CFNumberRef> half(CreateDoubleNumber(0.5)), zero(CreateDoubleNumber(0)), two(CreateIntNumber(2)),
      nan(CreateDoubleNumber(std::numeric_limits<double>::quiet_NaN())),
      infinite(CreateDoubleNumber(std::numeric_limits<double>::infinity()));
  CFCS text(CFStringCreateWithCString(nullptr, "3", kCFStringEncodingUTF8));
  const struct {
    const char* what;
    CFTypeRef seconds;  // nullptr: no key
    double read;
    const char* title;
  } cases[] = {
      {"missing", nullptr, 1.5, "Pause for 1.5 seconds"},
      {"a double", half.Get(), 0.5, "Pause for 0.5 seconds"},
      {"zero", zero.Get(), 0.0, "Pause for 0 seconds"},
      {"an integer", two.Get(), 2.0, "Pause for 2 seconds"},
      {"a text", text.Get(), 1.5, "Pause for 1.5 seconds"},
      {"a boolean", kCFBooleanTrue, 1.5, "Pause for 1.5 seconds"},
      // Either would make a wait and a time-out that never end.
      {"not a number", nan.Get(), 1.5, "Pause for 1.5 seconds"},
      {"infinite", infinite.Get(), 1.5, "Pause for 1.5 seconds"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CFContainer<CFMutableDictionaryRef> stored(CreateDictionaryOf({{"MacroActionType", CFSTR("Pause")}}));
    if (c.seconds) CFDictionarySetValue(stored.Get(), CFSTR("Seconds"), c.seconds);
    std::unique_ptr<HBaseAction> read(HBaseAction::CreateFromDictionary(stored.Get()));
    auto* pause = dynamic_cast<APause*>(read.get());
    ASSERT_NE(pause, nullptr);
    EXPECT_DOUBLE_EQ(pause->GetSeconds(), c.read);
    EXPECT_DOUBLE_EQ(pause->TimeoutSeconds(), c.read + 5.0);
    EXPECT_EQ(XTestUTF8(CFCS(pause->GetTitle()).Get()), c.title);

    // Written as a double, whatever it was read from; a clone writes the same.
    CFContainer<CFMutableDictionaryRef> written(pause->CreateDictionary());
    auto seconds = static_cast<CFNumberRef>(CFDictionaryGetValue(written.Get(), CFSTR("Seconds")));
    ASSERT_NE(seconds, nullptr);
    ASSERT_EQ(CFGetTypeID(seconds), CFNumberGetTypeID());
    EXPECT_TRUE(CFNumberIsFloatType(seconds));
    double value = -1;
    CFNumberGetValue(seconds, kCFNumberDoubleType, &value);
    EXPECT_DOUBLE_EQ(value, c.read);
    std::unique_ptr<HBaseAction> clone(pause->Clone());
    CFContainer<CFMutableDictionaryRef> cloneWritten(clone->CreateDictionary());
    EXPECT_TRUE(CFEqual(written.Get(), cloneWritten.Get()));
  }
}

TEST_F(APauseTest, APauseDelaysTheNextActionByItsSeconds) {
  for (double seconds : {0.5, 0.0, 3.9}) {
    SCOPED_TRACE(seconds);
    mJournal->entries.clear();
    const double start = Elapsed();
    HActionList list;
    list.Append(NewAction("before"));
    auto* pause = new APause;
    pause->SetSeconds(seconds);
    list.Append(pause);
    list.Append(NewAction("after"));
    new HExecuteActionListManager(list, nullptr);

    // The pause starts on the tick after "before"; a pause of 0 ends on the tick after that.
    const double pauseStart = start + kFirstTick + kTick;
    const double due = pauseStart + std::max(seconds, kTick);
    AdvanceTo(due - kTick - kSlack);
    EXPECT_TRUE(mJournal->TimesOf("after").empty());
    AdvanceTo(due + 3 * kTick);
    ASSERT_EQ(mJournal->TimesOf("after").size(), 1u);
    EXPECT_NEAR(mJournal->TimesOf("after")[0], due, kSlack);
    EXPECT_FALSE(HExecuteActionListManager::IsAnyExecuting());
  }
}

// The pause waits on the event time, as the run's time-outs do, not on the wall clock.
TEST_F(APauseTest, AWallClockStepNeitherEndsNorStretchesAPause) {
  for (double step : {3600.0, -3600.0}) {
    SCOPED_TRACE(step);
    mJournal->entries.clear();
    const double start = Elapsed();
    HActionList list;
    auto* pause = new APause;
    pause->SetSeconds(2.0);
    list.Append(pause);
    list.Append(NewAction("after"));
    new HExecuteActionListManager(list, nullptr);
    AdvanceTo(start + 1.0);
    mClock->StepWallClock(step);
    AdvanceTo(start + kFirstTick + 2.0 + kTick);
    ASSERT_EQ(mJournal->TimesOf("after").size(), 1u);
    EXPECT_NEAR(mJournal->TimesOf("after")[0], start + kFirstTick + 2.0, kSlack);
  }
}

}  // namespace
