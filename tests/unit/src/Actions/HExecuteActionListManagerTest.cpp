#include <gtest/gtest.h>

#include <algorithm>

#include "Actions/HActionList.h"
#include "Actions/HExecuteActionListManager.h"
#include "ClipboardSwitcher/ClipboardChangeCheck.h"
#include "Defines/ZXPreferenceKeys.h"
#include "XCAF/ZXPreferences.h"
#include "support/EngineTestSupport.h"
#include "Macros/MMacro.h"
#include "StatusItem/StatusItemIconRotation.h"
#include "Triggers/THotKeyTrigger.h"

namespace {

using Strings = std::vector<std::string>;

// Ticks come at 0.010 s and then every millisecond; a little slack absorbs the rounding of
// absolute times.
constexpr double kFirstTick = 0.010;
constexpr double kTick = 0.001;
constexpr double kSlack = 0.0002;

void ExpectTimes(const std::vector<double>& actual, const std::vector<double>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], kSlack) << "entry " << i;
}

class HExecuteActionListManagerTest : public EngineTest {
 protected:
  void Run(HActionList& list, CFTypeRef trackingID = nullptr) { new HExecuteActionListManager(list, trackingID); }
};

TEST_F(HExecuteActionListManagerTest, OneActionPerTickAndTheRunEndsOnTheNextTick) {
  HActionList list;
  for (const char* label : {"first", "second", "third"}) list.Append(NewAction(label));
  Run(list);

  AdvanceTo(kFirstTick + 2 * kTick + kSlack);
  EXPECT_EQ(mJournal->What(), (Strings{"first", "second", "third"}));
  ExpectTimes({mJournal->entries[0].time, mJournal->entries[1].time, mJournal->entries[2].time},
              {kFirstTick, kFirstTick + kTick, kFirstTick + 2 * kTick});
  EXPECT_TRUE(HExecuteActionListManager::IsAnyExecuting());

  AdvanceTo(kFirstTick + 3 * kTick + kSlack);
  EXPECT_FALSE(HExecuteActionListManager::IsAnyExecuting());
}

// A switcher shows the engine's own window and posts nothing: its run need not wait for the
// trigger's events, and starts at once. Only the first action that runs decides.
TEST_F(HExecuteActionListManagerTest, ARunWhoseFirstActionStartsAtOnceSkipsTheFirstTickDelay) {
  struct Case {
    const char* name;
    bool inactiveFirst, atOnceFirst;
    double firstAt;
  };
  for (const Case& c : {Case{"at once", false, true, 0}, Case{"after an inactive one", true, true, 0},
                        Case{"at once only later", false, false, kFirstTick}}) {
    SCOPED_TRACE(c.name);
    const double start = Elapsed();
    mJournal->entries.clear();
    HActionList list;
    if (c.inactiveFirst) {
      TestAction* inactive = NewAction("inactive");
      inactive->SetActiveForTest(false);
      list.Append(inactive);
    }
    TestAction* first = NewAction("first");
    first->GetBehaviour().startsRunAtOnce = c.atOnceFirst;
    TestAction* second = NewAction("second");
    second->GetBehaviour().startsRunAtOnce = !c.atOnceFirst;
    list.Append(first);
    list.Append(second);
    Run(list);
    AdvanceTo(start + kFirstTick + 3 * kTick + kSlack);
    ASSERT_EQ(mJournal->What(), (Strings{"first", "second"}));
    ExpectTimes({mJournal->entries[0].time - start, mJournal->entries[1].time - start}, {c.firstAt, c.firstAt + kTick});
    EXPECT_FALSE(HExecuteActionListManager::IsAnyExecuting());
  }
}

TEST_F(HExecuteActionListManagerTest, NothingToRunEndsOnTheFirstTick) {
  struct Case {
    const char* name;
    int inactiveActions;
  };
  for (const Case& c : {Case{"empty", 0}, Case{"all inactive", 2}}) {
    SCOPED_TRACE(c.name);
    HActionList list;
    for (int i = 0; i < c.inactiveActions; ++i) {
      TestAction* action = NewAction("inactive");
      action->SetActiveForTest(false);
      list.Append(action);
    }
    Run(list);
    EXPECT_TRUE(HExecuteActionListManager::IsAnyExecuting());
    AdvanceTo(Elapsed() + kFirstTick + kSlack);
    EXPECT_FALSE(HExecuteActionListManager::IsAnyExecuting());
  }
  EXPECT_TRUE(mJournal->entries.empty());
}

TEST_F(HExecuteActionListManagerTest, InactiveActionsAreSkippedWithoutATick) {
  HActionList list;
  list.Append(NewAction("first"));
  TestAction* skipped = NewAction("skipped");
  skipped->SetActiveForTest(false);
  list.Append(skipped);
  list.Append(NewAction("last"));
  Run(list);
  AdvanceTo(1.0);
  EXPECT_EQ(mJournal->What(), (Strings{"first", "last"}));
  ExpectTimes(mJournal->TimesOf("last"), {kFirstTick + kTick});
}

TEST_F(HExecuteActionListManagerTest, InterActionDelayHoldsLaterActionsButNotTheFirst) {
  ASSERT_TRUE(ZXPreferences::SetFloat(kPref_InterActionDelay, 0.5f));
  HActionList list;
  for (const char* label : {"first", "second", "third"}) list.Append(NewAction(label));
  Run(list);
  AdvanceTo(2.0);
  // Each wait starts at the tick that found the previous action complete.
  ExpectTimes({mJournal->entries.at(0).time, mJournal->entries.at(1).time, mJournal->entries.at(2).time},
              {kFirstTick, kFirstTick + kTick + 0.5, kFirstTick + 2 * kTick + 1.0});
  EXPECT_FALSE(HExecuteActionListManager::IsAnyExecuting());
}

TEST_F(HExecuteActionListManagerTest, AnActionThatNeverCompletesEndsTheRunAfterItsTimeout) {
  for (double timeout : {20.0, 2.5}) {
    SCOPED_TRACE(timeout);
    mJournal->entries.clear();
    const double start = Elapsed();
    HActionList list;
    list.Append(NewHangingAction("hanging", timeout));
    list.Append(NewAction("never"));
    Run(list);

    AdvanceTo(start + kFirstTick + timeout - 0.001);
    EXPECT_TRUE(HExecuteActionListManager::IsAnyExecuting());
    AdvanceTo(start + kFirstTick + timeout + 0.002 + kSlack);
    EXPECT_FALSE(HExecuteActionListManager::IsAnyExecuting());
    EXPECT_EQ(mJournal->What(), (Strings{"hanging"}));
  }
}

// A time-server correction or a resume from suspend steps the wall clock; runs measure their
// waits and time-outs on the event time and must not notice.
TEST_F(HExecuteActionListManagerTest, AWallClockStepNeitherEndsNorStretchesARun) {
  for (double step : {3600.0, -3600.0}) {
    SCOPED_TRACE(step);
    mJournal->entries.clear();
    ASSERT_TRUE(ZXPreferences::SetFloat(kPref_InterActionDelay, 0.5f));
    const double start = Elapsed();
    HActionList list;
    list.Append(NewAction("first"));
    list.Append(NewHangingAction("hanging", 2.5));
    Run(list);

    AdvanceTo(start + 0.2);  // waiting for the delay
    mClock->StepWallClock(step);
    const double hangingAt = start + kFirstTick + kTick + 0.5;
    AdvanceTo(hangingAt + 1.0);  // the hanging action is running
    mClock->StepWallClock(step);
    AdvanceTo(hangingAt + 2.5 - 0.001);
    EXPECT_TRUE(HExecuteActionListManager::IsAnyExecuting());
    AdvanceTo(hangingAt + 2.5 + 0.002 + kSlack);
    EXPECT_FALSE(HExecuteActionListManager::IsAnyExecuting());
    EXPECT_EQ(mJournal->What(), (Strings{"first", "hanging"}));
    ExpectTimes(mJournal->TimesOf("hanging"), {hangingAt});
  }
}

TEST_F(HExecuteActionListManagerTest, AnActionThatCompletesLaterHoldsTheNextOneUntilThen) {
  HActionList list;
  TestAction::Behaviour slow;
  slow.label = "slow";
  slow.pollsUntilComplete = 5;
  list.Append(NewAction(slow));
  list.Append(NewAction("next"));
  Run(list);
  AdvanceTo(1.0);
  EXPECT_EQ(mJournal->What(), (Strings{"slow", "next"}));
  ExpectTimes(mJournal->TimesOf("next"), {kFirstTick + 6 * kTick});
}

TEST_F(HExecuteActionListManagerTest, AnActionThatStopsTheMacroEndsTheRunOnceComplete) {
  HActionList list;
  TestAction::Behaviour stopper;
  stopper.label = "stop";
  stopper.stopMacro = true;
  stopper.pollsUntilComplete = 2;
  list.Append(NewAction(stopper));
  list.Append(NewAction("after"));
  Run(list);
  AdvanceTo(kFirstTick + 3 * kTick + kSlack);
  EXPECT_FALSE(HExecuteActionListManager::IsAnyExecuting());
  EXPECT_EQ(mJournal->What(), (Strings{"stop"}));
}

TEST_F(HExecuteActionListManagerTest, CancellingFromInsideARunEndsTheOthersAtOnceAndItselfAfterItsTick) {
  CFContainer<CFUUIDRef> otherID(CFUUIDCreate(nullptr));
  HActionList other;
  other.Append(NewHangingAction("other"));
  other.Append(NewAction("other's second"));
  Run(other, otherID.Get());
  AdvanceTo(kFirstTick);  // the other run has started its first action

  HActionList cancelling;
  TestAction::Behaviour cancel;
  cancel.label = "cancel";
  cancel.whileRunning = [&] {
    HExecuteActionListManager::CancelAllMacros();
    mJournal->Note(HExecuteActionListManager::IsMacroRunning(otherID.Get()) ? "other still running" : "other gone");
  };
  cancelling.Append(NewAction(cancel));
  cancelling.Append(NewAction("cancel's second"));
  Run(cancelling);
  AdvanceTo(1.0);

  EXPECT_EQ(mJournal->What(), (Strings{"other", "cancel", "other gone"}));
  EXPECT_FALSE(HExecuteActionListManager::IsAnyExecuting());
}

TEST_F(HExecuteActionListManagerTest, OneRunMoreThanTheLimitAbortsEveryRunAndDoesNothing) {
  CFContainer<CFUUIDRef> firstID(CFUUIDCreate(nullptr));
  HActionList hanging;
  hanging.Append(NewHangingAction("hanging"));
  Run(hanging, firstID.Get());
  for (int i = 1; i < 50; ++i) Run(hanging);
  AdvanceTo(kFirstTick);
  ASSERT_EQ(mJournal->entries.size(), 50u);
  ASSERT_TRUE(HExecuteActionListManager::IsMacroRunning(firstID.Get()));

  CFContainer<CFUUIDRef> lastID(CFUUIDCreate(nullptr));
  HActionList last;
  last.Append(NewAction("51st"));
  Run(last, lastID.Get());

  EXPECT_FALSE(HExecuteActionListManager::IsMacroRunning(firstID.Get()));
  EXPECT_TRUE(HExecuteActionListManager::IsMacroRunning(lastID.Get()));
  EXPECT_EQ(LogLinesWith("simultaneous macros"), (Strings{"More than 50 simultaneous macros - aborting everything"}));
  AdvanceTo(1.0);
  EXPECT_FALSE(HExecuteActionListManager::IsAnyExecuting());
  EXPECT_EQ(mJournal->TimesOf("51st").size(), 0u);
}

// An action that starts a run over the limit (an execute-macro action) must not have its own
// run deleted under it: that run ends when its tick ends.
TEST_F(HExecuteActionListManagerTest, TheLimitReachedFromInsideATickSparesTheTickingRunUntilItsTickEnds) {
  ASSERT_TRUE(ZXPreferences::SetInt(kPref_MaximumSimultaneousMacros, 2));
  HActionList bystander;
  bystander.Append(NewHangingAction("bystander"));
  Run(bystander);

  HActionList started;
  started.Append(NewAction("started"));
  HActionList starter;
  TestAction::Behaviour start;
  start.label = "starter";
  start.whileRunning = [&] {
    new HExecuteActionListManager(started, nullptr);
    mJournal->Note("starter carries on");
  };
  starter.Append(NewAction(start));
  starter.Append(NewAction("starter's second"));
  Run(starter);
  AdvanceTo(1.0);

  EXPECT_EQ(mJournal->What(), (Strings{"bystander", "starter", "starter carries on"}));
  EXPECT_EQ(LogLinesWith("simultaneous macros"), (Strings{"More than 2 simultaneous macros - aborting everything"}));
  EXPECT_FALSE(HExecuteActionListManager::IsAnyExecuting());
}

TEST_F(HExecuteActionListManagerTest, AFailingActionIsLoggedAndTheRunGoesOn) {
  struct Case {
    const char* name;
    std::function<void()> fail;
    const char* logged;
  };
  const Case cases[] = {
      {"XException", [] { XThrow(CFSTR("no such window"), -1); },
       "WARNING: Uncaught Exception in HExecuteActionListManager::HandleDoAction(): no such window, "},
      {"anything else", [] { throw 42; },
       "Caught Unknown Error while doing action in HExecuteActionListManager::HandleDoAction()"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mJournal->entries.clear();
    HActionList list;
    TestAction::Behaviour failing;
    failing.label = "failing";
    failing.seconds = 7;
    failing.whileRunning = c.fail;
    list.Append(NewAction(failing));
    TestAction::Behaviour next;
    next.label = "next";
    next.seconds = 1;
    list.Append(NewAction(next));
    Run(list);
    AdvanceTo(Elapsed() + 1.0);
    EXPECT_EQ(mJournal->What(), (Strings{"failing", "next"}));
    const Strings logged = LogLinesWith(c.logged);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].rfind(c.logged, 0), 0u) << logged[0];
  }
  // Only the actions that returned count: 1 s for each "next".
  TimeSavedHolder::SaveNow();
  float saved = 0;
  EXPECT_EQ(ZXPreferences::GetFloat(kPref_TimeSaved, &saved, 0), noErr);
  EXPECT_FLOAT_EQ(saved, 2.0f);
}

TEST_F(HExecuteActionListManagerTest, ARunIsTrackedByItsIdentifierUntilItEnds) {
  CFContainer<CFUUIDRef> id(CFUUIDCreate(nullptr));
  CFContainer<CFUUIDRef> sameID(CFUUIDCreateFromUUIDBytes(nullptr, CFUUIDGetUUIDBytes(id.Get())));
  HActionList list;
  list.Append(NewAction("only"));
  Run(list, id.Get());
  Run(list);  // an untracked run alongside
  EXPECT_TRUE(HExecuteActionListManager::IsMacroRunning(sameID.Get()));
  AdvanceTo(1.0);
  EXPECT_FALSE(HExecuteActionListManager::IsMacroRunning(sameID.Get()));

  EXPECT_FALSE(HExecuteActionListManager::IsMacroRunning(nullptr));
  EXPECT_EQ(LogLinesWith("Assertion Failed: trackingID").size(), 1u);
}

TEST_F(HExecuteActionListManagerTest, AMacroRunGetsItsHotKeyAndItsTypedStringBackspaces) {
  MMacro macro;
  macro.AddAction(NewAction("macro action"));

  auto* hotKey = static_cast<THotKeyTrigger*>(TTriggerFactory(kTrigger_HotKey).CreateTrigger());
  hotKey->SetKeyCodeAndModifiers(48, 0x0100);
  macro.AddTrigger(hotKey);
  auto* typed = new RecordingTrigger(mJournal, 5);
  macro.AddTrigger(typed);

  new HExecuteActionListManager(macro.GetActionList(), hotKey, nullptr);
  new HExecuteActionListManager(macro.GetActionList(), typed, nullptr);
  new HExecuteActionListManager(macro.GetActionList(), nullptr, nullptr);
  AdvanceTo(1.0);

  ASSERT_EQ(mJournal->entries.size(), 3u);
  EXPECT_EQ(mJournal->entries[0].keyCode, 48u);
  EXPECT_EQ(mJournal->entries[0].modifiers, 0x0100u);
  for (int i : {1, 2}) {
    EXPECT_EQ(mJournal->entries[i].keyCode, kNoKeyCode);
    EXPECT_EQ(mJournal->entries[i].modifiers, 0u);
  }
  // The typed-string run types five backspaces first, one per tick: its action comes last.
  ExpectTimes({mJournal->entries[0].time, mJournal->entries[1].time, mJournal->entries[2].time},
              {kFirstTick, kFirstTick, kFirstTick + 5 * kTick});
  EXPECT_EQ(LogLinesWith("\"SimulateKeystroke\" cannot be performed").size(), 5u);
}

TEST_F(HExecuteActionListManagerTest, EveryExecutedActionAddsItsSecondsToTheTotals) {
  HActionList list;
  for (float seconds : {1.5f, 2.0f, 0.5f}) {
    TestAction::Behaviour saving;
    saving.seconds = seconds;
    list.Append(NewAction(saving));
  }
  Run(list);
  AdvanceTo(1.0);
  TimeSavedHolder::SaveNow();
  float saved = 0, savedV4 = 0;
  ZXPreferences::GetFloat(kPref_TimeSaved, &saved, 0);
  ZXPreferences::GetFloat(kPref_TimeSavedV4, &savedV4, 0);
  EXPECT_FLOAT_EQ(saved, 4.0f);
  EXPECT_FLOAT_EQ(savedV4, 4.0f);
}

// Notes what the execution manager tells the status item and the clipboard history, in place of
// the ones the engine registers, which it gives back when it goes.
class RunSignals : public HExecuteActionListManager::IconRotation, public HExecuteActionListManager::ClipboardCheck {
 public:
  explicit RunSignals(std::shared_ptr<ActionJournal> journal) : mJournal(std::move(journal)) {
    HExecuteActionListManager::SetIconRotation(this);
    HExecuteActionListManager::SetClipboardCheck(this);
  }
  ~RunSignals() {
    RegisterStatusItemIconRotation();
    RegisterClipboardChangeCheck();
  }
  void StartIconRotation() override { mJournal->Note("rotation on"); }
  void StopIconRotation() override { mJournal->Note("rotation off"); }
  void CheckClipboardChanged() override { mJournal->Note("clipboard check"); }

 private:
  std::shared_ptr<ActionJournal> mJournal;
};

TEST_F(HExecuteActionListManagerTest, TheIconTurnsFromTheFirstRunToTheEndOfTheLastAndEveryActionIsFollowedByACheck) {
  RunSignals told(mJournal);
  HActionList quick, slow;
  quick.Append(NewAction("one"));
  quick.Append(NewAction("two"));
  slow.Append(NewHangingAction("hanging", 0.5));
  Run(quick);
  Run(slow);
  AdvanceTo(0.2);
  Run(quick);  // while the slow run still goes: the icon is turning already
  AdvanceTo(2.0);

  const Strings what = mJournal->What();
  ASSERT_FALSE(what.empty());
  EXPECT_EQ(what.front(), "rotation on");
  EXPECT_EQ(what.back(), "rotation off");
  EXPECT_EQ(std::count(what.begin(), what.end(), "rotation on"), 1);
  EXPECT_EQ(std::count(what.begin(), what.end(), "rotation off"), 1);
  EXPECT_GT(mJournal->TimesOf("rotation off")[0], 0.5);  // the hanging action timed out first
  EXPECT_EQ(std::count(what.begin(), what.end(), "clipboard check"), 5);
  for (size_t i = 1; i + 1 < what.size(); ++i) {
    if (what[i] == "clipboard check") continue;
    EXPECT_EQ(what[i + 1], "clipboard check") << "after " << what[i];
  }
}

TEST_F(HExecuteActionListManagerTest, WithNothingRegisteredARunNeitherTurnsTheIconNorChecksTheClipboard) {
  RunSignals told(mJournal);
  HExecuteActionListManager::SetIconRotation(nullptr);
  HExecuteActionListManager::SetClipboardCheck(nullptr);
  HActionList list;
  list.Append(NewAction("only"));
  Run(list);
  AdvanceTo(1.0);
  EXPECT_EQ(mJournal->What(), Strings{"only"});
}

}  // namespace
