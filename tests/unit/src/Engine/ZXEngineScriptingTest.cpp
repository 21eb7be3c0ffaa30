// The engine's scripting commands: do script's errors, its wait for the run it started, and
// the executing command.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Actions/AProgramSwitcher.h"
#include "Actions/ASwitcherPresenters.h"
#include "Actions/HActionList.h"
#include "Actions/HExecuteActionListManager.h"
#include "Engine/ZXEngineScripting.h"
#include "support/EngineTestSupport.h"

namespace {

const std::string kProgramSwitcherXML =
    "<dict><key>MacroActionType</key><string>ProgramSwitcher</string></dict>";

// A run's first action starts 0.01 s after the run is made; a waiting script looks every 0.05 s.
constexpr double kFirstTick = 0.010;
constexpr double kPoll = 0.05;
constexpr double kSlack = 0.0002;

class ZXEngineScriptingTest : public EngineTest {
 protected:
  struct Answer {
    SInt32 number;
    std::string message;
    double time;
  };

  void SetUp() override {
    EngineTest::SetUp();
    mScripting = std::make_unique<ZXEngineScripting>([] {}, std::vector<UInt8>(16, 0));
    SetProgramSwitcherPresenter([this](CFUUIDRef, const AProgramSwitcher*, UInt32* modifiers) {
      mSwitcherModifiers.push_back(*modifiers);
      return true;
    });
  }
  void TearDown() override {
    mScripting.reset();
    SetProgramSwitcherPresenter({});
    EngineTest::TearDown();
  }

  void DoScript(const std::string& inScript) {
    mScripting->DoScript(inScript, [this](SInt32 number, const std::string& message) {
      mAnswers.push_back({number, message, Elapsed()});
    });
  }

  std::unique_ptr<ZXEngineScripting> mScripting;
  std::vector<Answer> mAnswers;
  std::vector<UInt32> mSwitcherModifiers;
};

TEST_F(ZXEngineScriptingTest, AScriptThatCannotRunIsAnsweredAtOnceWithItsError) {
  const struct {
    const char* name;
    std::string script;
    std::string message;
  } cases[] = {
      {"empty", "", "a script must be specified"},
      {"not a property list", "<dict><key>MacroActionType</key>", "invalid action XML"},
      {"two values", "<dict></dict><dict></dict>", "invalid action XML"},
      {"no action type", "<dict></dict>", "incorrect action XML"},
      {"type NONE", "<dict><key>MacroActionType</key><string>NONE</string></dict>", "incorrect action XML"},
      {"type in other letter case", "<dict><key>MacroActionType</key><string>programSwitcher</string></dict>",
       "incorrect action XML"},
      // Only text that begins with "<dict>" exactly is an action; the rest names a macro.
      {"blank before <dict>", " " + kProgramSwitcherXML, "do script found no macros with a matching name"},
      {"<DICT>", "<DICT><key>MacroActionType</key><string>ProgramSwitcher</string></DICT>",
       "do script found no macros with a matching name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mAnswers.clear();
    DoScript(c.script);
    ASSERT_EQ(mAnswers.size(), 1u);
    EXPECT_EQ(mAnswers[0].number, -1);
    EXPECT_EQ(mAnswers[0].message, c.message);
    EXPECT_FALSE(mScripting->IsExecuting());
  }
  EXPECT_TRUE(mSwitcherModifiers.empty());
  EXPECT_EQ(LogLinesWith("Assertion Failed: actionplist && actionplist->IsCorrectTypeID()").size(), 2u);
}

TEST_F(ZXEngineScriptingTest, AnActionIsRunAndAnsweredAtTheFirstLookAfterItsRunHasFinished) {
  DoScript(kProgramSwitcherXML);
  EXPECT_TRUE(mAnswers.empty());
  EXPECT_TRUE(mScripting->IsExecuting());

  AdvanceTo(kFirstTick + 0.002);
  // Run without a hot key: no modifiers.
  EXPECT_EQ(mSwitcherModifiers, std::vector<UInt32>{0});
  EXPECT_FALSE(mScripting->IsExecuting());
  EXPECT_TRUE(mAnswers.empty());

  AdvanceTo(1.0);
  ASSERT_EQ(mAnswers.size(), 1u);
  EXPECT_EQ(mAnswers[0].number, 0);
  EXPECT_EQ(mAnswers[0].message, "");
  EXPECT_NEAR(mAnswers[0].time, kPoll, kSlack);
}

TEST_F(ZXEngineScriptingTest, ACancelledRunEndsTheWaitAsAFinishedOneDoes) {
  DoScript(kProgramSwitcherXML);
  AdvanceTo(kFirstTick / 2);
  HExecuteActionListManager::CancelAllMacros();
  AdvanceTo(1.0);
  EXPECT_TRUE(mSwitcherModifiers.empty());
  ASSERT_EQ(mAnswers.size(), 1u);
  EXPECT_EQ(mAnswers[0].number, 0);
  EXPECT_NEAR(mAnswers[0].time, kPoll, kSlack);
}

TEST_F(ZXEngineScriptingTest, ScriptsStillWaitingWhenTheHandlerGoesAreNeverAnswered) {
  DoScript(kProgramSwitcherXML);
  DoScript(kProgramSwitcherXML);
  mScripting.reset();
  AdvanceTo(1.0);
  EXPECT_TRUE(mAnswers.empty());
  EXPECT_EQ(mSwitcherModifiers.size(), 2u);
}

TEST_F(ZXEngineScriptingTest, ExecutingIsTrueWhileAnActionRunsAndFalseAfterwards) {
  EXPECT_FALSE(mScripting->IsExecuting());
  TestAction::Behaviour pause;
  pause.label = "pause";
  pause.pollsUntilComplete = 300;
  HActionList list;
  list.Append(NewAction(pause));
  new HExecuteActionListManager(list, nullptr);
  AdvanceTo(0.2);
  EXPECT_TRUE(mScripting->IsExecuting());
  AdvanceTo(0.5);
  EXPECT_FALSE(mScripting->IsExecuting());
}

}  // namespace
