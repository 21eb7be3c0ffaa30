// The execute-macro and cancel actions in real runs of the macro domain's macros: runs one after
// the other, lookups by name or UID, a macro that executes itself, and cancelling everything.
#include <gtest/gtest.h>

#include "Actions/ACancel.h"
#include "Actions/AExecuteMacro.h"
#include "Macros/MMacro.h"
#include "Macros/MMacroDomain.h"
#include "XCAF/XApplicationIdentifier.h"
#include "support/MacroDomainTestSupport.h"

namespace {

class MacroControlRunsTest : public MacroDomainTest {
 protected:
  void SetUp() override {
    MacroDomainTest::SetUp();
    mDomain = std::make_unique<MMacroDomain>();
    CFCS name(MakeText("Runs"));
    mGroup = mDomain->GetOrCreateGroupNamed(name.Get());
  }
  void TearDown() override {
    HExecuteActionListManager::CancelAllMacros();
    mDomain.reset();
    MacroDomainTest::TearDown();
  }
  MMacro* NewMacro(const std::string& inName, HBaseAction* inAction) {
    auto* macro = new MMacro;
    CFCS name(MakeText(inName));
    macro->SetName(name.Get());
    macro->AddAction(inAction);
    mGroup->AddMacro(macro);
    mDomain->AdjustMacrosForApp(XApplicationIdentifier());
    return macro;
  }
  static AExecuteMacro* NewExecute(const std::string& inTarget, UInt32 inCount) {
    auto* action = new AExecuteMacro;
    CFCS target(MakeText(inTarget));
    action->SetMacroUID(target.Get());
    action->SetCount(inCount);
    return action;
  }
  // Polls the action every millisecond while the runs go on; the polls until it completed.
  int PollUntilComplete(AExecuteMacro& inAction, int inLimit = 5000) {
    int polls = 0;
    while (!inAction.IsActionCompleted() && polls < inLimit) {
      ++polls;
      Turn(0.001);
    }
    return polls;
  }

  TestAction* NewAction(const std::string& inLabel, int inPolls = 0) {
    TestAction::Behaviour behaviour;
    behaviour.label = inLabel;
    behaviour.pollsUntilComplete = inPolls;
    return new TestAction(mJournal, behaviour);
  }

  std::unique_ptr<MMacroDomain> mDomain;
  MMacroGroup* mGroup = nullptr;
};

TEST_F(MacroControlRunsTest, ExecuteMacroRunsItsTargetCountTimesOneAfterTheOther) {
  MMacro* target = NewMacro("Target", NewAction("target", 20));
  // By name, ignoring case, and by UID.
  CFCS uid(target->GetUID());
  const std::string uidText = XTestUTF8(uid.Get());
  for (const std::string& how : {std::string("tARGET"), uidText}) {
    SCOPED_TRACE(how);
    mJournal->entries.clear();
    std::unique_ptr<AExecuteMacro> action(NewExecute(how, 3));
    EXPECT_EQ(action->DoAction(), 60.0f);
    PollUntilComplete(*action);
    EXPECT_FALSE(HExecuteActionListManager::IsAnyExecuting());
    const std::vector<double> starts = mJournal->TimesOf("target");
    ASSERT_EQ(starts.size(), 3u);
    // Twenty polls of a millisecond each before the next run may start.
    for (size_t i = 1; i < starts.size(); ++i) EXPECT_GE(starts[i] - starts[i - 1], 0.020);
  }
}

TEST_F(MacroControlRunsTest, ExecuteMacroWithNothingToRunCompletesOnItsFirstPoll) {
  NewMacro("Target", NewAction("target"));
  for (auto [name, count] : {std::pair<const char*, UInt32>{"Target", 0}, {"nobody", 2}}) {
    SCOPED_TRACE(name);
    std::unique_ptr<AExecuteMacro> action(NewExecute(name, count));
    action->DoAction();
    EXPECT_TRUE(action->IsActionCompleted());
  }
  EXPECT_TRUE(mJournal->entries.empty());
}

TEST_F(MacroControlRunsTest, ExecuteMacroNeedsItsUIDAndACountThatFits) {
  CFContainer<CFNumberRef> minusOne(CreateIntNumber(-1)), tooMany(CreateIntNumber(4294967296LL)),
      most(CreateIntNumber(4294967295LL));
  const struct {
    std::initializer_list<std::pair<const char*, CFTypeRef>> keys;
    const char* thrown;
  } cases[] = {
      {{{"Count", most.Get()}}, "dictionary->Get( CFSTR(\"MacroUID\"), macroUID )"},
      {{{"MacroUID", CFSTR("m")}, {"Count", minusOne.Get()}}, "dictionary->Get( CFSTR(\"Count\"), mCount )"},
      {{{"MacroUID", CFSTR("m")}, {"Count", tooMany.Get()}}, "dictionary->Get( CFSTR(\"Count\"), mCount )"},
      {{{"MacroUID", CFSTR("m")}}, "dictionary->Get( CFSTR(\"Count\"), mCount )"},
      {{{"MacroUID", CFSTR("m")}, {"Count", most.Get()}}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.thrown);
    CFContainer<CFMutableDictionaryRef> stored(CreateDictionaryOf(c.keys));
    CFDictionarySetValue(stored.Get(), CFSTR("MacroActionType"), CFSTR("ExecuteMacro"));
    const Thrown thrown = ThrownBy([&] {
      std::unique_ptr<HBaseAction> read(HBaseAction::CreateFromDictionary(stored.Get()));
      auto* action = static_cast<AExecuteMacro*>(read.get());
      EXPECT_EQ(action->GetCount(), 4294967295u);
      CFContainer<CFMutableDictionaryRef> written(action->CreateDictionary());
      std::unique_ptr<HBaseAction> again(HBaseAction::CreateFromDictionary(written.Get()));
      EXPECT_TRUE(CFEqual(written.Get(), CFContainer<CFMutableDictionaryRef>(again->CreateDictionary()).Get()));
    });
    EXPECT_EQ(thrown.message, c.thrown);
    if (*c.thrown) EXPECT_EQ(thrown.code, -123);
  }
}

TEST_F(MacroControlRunsTest, AMacroThatExecutesItselfStopsAtTheSimultaneousMacroLimitWithoutCrashing) {
  MMacro* self = NewMacro("Self", NewExecute("Self", 1));
  self->ExecuteTriggeredBy(CFSTR("TriggerByDoScript"), NULL);
  for (int i = 0; i < 2000 && HExecuteActionListManager::IsAnyExecuting(); ++i) Turn(0.001);
  EXPECT_FALSE(HExecuteActionListManager::IsAnyExecuting());
  EXPECT_EQ(LogLinesWith("simultaneous macros - aborting everything").size(), 1u);
}

TEST_F(MacroControlRunsTest, CancelStopsEveryOtherRunAtOnceAndEndsItsOwn) {
  MMacro* hanging = NewMacro("Hanging", NewAction("hanging", -1));
  hanging->ExecuteTriggeredBy(CFSTR("TriggerByDoScript"), NULL);
  hanging->ExecuteTriggeredBy(CFSTR("TriggerByDoScript"), NULL);
  Turn(0.05);
  ASSERT_EQ(mJournal->TimesOf("hanging").size(), 2u);

  MMacro* cancelling = NewMacro("Cancel", new ACancel);
  cancelling->AddAction(NewAction("after cancel"));
  cancelling->ExecuteTriggeredBy(CFSTR("TriggerByDoScript"), NULL);
  Turn(0.05);
  EXPECT_FALSE(HExecuteActionListManager::IsAnyExecuting());
  EXPECT_EQ(mJournal->TimesOf("hanging deleted while running").size(), 0u);
  EXPECT_TRUE(mJournal->TimesOf("after cancel").empty());
  ACancel cancel;
  EXPECT_EQ(cancel.DoAction(), 10.0f);
  EXPECT_TRUE(cancel.ShouldStopMacro());
}

}  // namespace
