// The engine's scripting commands on the simulated desktop: do script's errors, its wait for the
// run it started, macros found by name or UID, the executing command and the hot-key list, and
// the editor's HID learning reaching the HID trigger manager.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "Actions/AProgramSwitcher.h"
#include "Actions/ASwitcherPresenters.h"
#include "Actions/HActionList.h"
#include "Actions/HExecuteActionListManager.h"
#include "CoreFoundation/CFData.h"
#include "CoreFoundation/CFPropertyList.h"
#include "Engine/ZXEngineScripting.h"
#include "Macros/MMacro.h"
#include "Macros/MMacroDomain.h"
#include "Macros/MMacroGroup.h"
#include "Macros/QVMacroDomain.h"
#include "Triggers/THIDTrigger.h"
#include "Triggers/TTriggerManagerDomain.h"
#include "XCAF/XApplicationIdentifier.h"
#include "support/SimulatedKeyboardTestSupport.h"

namespace {

const std::string kProgramSwitcherXML =
    "<dict><key>MacroActionType</key><string>ProgramSwitcher</string></dict>";

// A switcher's run starts on the loop's next turn, well within 0.01 s of being made; a waiting
// script looks every 0.05 s.
constexpr double kFirstTick = 0.010;
constexpr double kPoll = 0.05;
constexpr double kSlack = 0.0002;

class ZXEngineScriptingTest : public SimulatedKeyboardTest {
 protected:
  struct Answer {
    SInt32 number;
    std::string message;
    double time;
  };

  void SetUp() override {
    SimulatedKeyboardTest::SetUp();
    mScripting = std::make_unique<ZXEngineScripting>([] {}, std::vector<UInt8>(16, 0));
    SetProgramSwitcherPresenter([this](CFUUIDRef, const AProgramSwitcher*, UInt32* modifiers) {
      mSwitcherModifiers.push_back(*modifiers);
      return true;
    });
  }
  void TearDown() override {
    mScripting.reset();
    SetProgramSwitcherPresenter({});
    SimulatedKeyboardTest::TearDown();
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
  // Before the run's first tick.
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

// With the engine's macro domain, whose groups are registered for the front application.
class ZXEngineScriptingMacrosTest : public ZXEngineScriptingTest {
 protected:
  void SetUp() override {
    ZXEngineScriptingTest::SetUp();
    mDomain = std::make_unique<MMacroDomain>();
  }
  void TearDown() override {
    mDomain.reset();
    QVMacroDomain::ReleaseAll();
    ZXEngineScriptingTest::TearDown();
  }

  // A new macro of that name in the group, holding the action.
  MMacro* AddMacro(MMacroGroup* ioGroup, const char* inName, HBaseAction* inAction) {
    auto* macro = new MMacro;
    XTestString name(inName);
    macro->SetName(name);
    macro->AddAction(inAction);
    ioGroup->AddMacro(macro);
    return macro;
  }
  // What the engine does once the macros are loaded.
  void RegisterForFrontApplication() {
    mDomain->ResyncAllGroups();
    mDomain->AdjustMacrosForApp(XApplicationIdentifier(XRunningApplicationsList::GetFrontProcess()));
  }
  MMacroGroup* NewGroup(const char* inName) {
    XTestString name(inName);
    return mDomain->GetOrCreateGroupNamed(name);
  }

  std::unique_ptr<MMacroDomain> mDomain;
};

TEST_F(ZXEngineScriptingMacrosTest, OnlyExactlyOneRegisteredMacroOfTheNameOrUIDRuns) {
  AddMacro(mDomain->GetDefaultGroup(), "Mail", NewAction("default mail"));
  AddMacro(NewGroup("Other"), "mail", NewAction("other mail"));
  MMacro* notes = AddMacro(mDomain->GetDefaultGroup(), "Notes", NewAction("notes"));
  MMacroGroup* elsewhere = NewGroup("Elsewhere");
  MMacroAppTarget onlyListed;
  onlyListed.mTargeting = MMacroAppTarget::kOnlyListed;  // and none listed: never the front one
  elsewhere->SetAppTarget(onlyListed);
  AddMacro(elsewhere, "Hidden", NewAction("hidden"));
  RegisterForFrontApplication();
  CFCS uid(notes->GetUID());
  std::string lowerUID = XTestUTF8(uid.Get());
  for (char& c : lowerUID) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

  const struct {
    std::string script;
    SInt32 number;
    std::string message;
  } cases[] = {
      {"MAIL", -1, "do script found 2 macros with a matching name"},
      {"Hidden", -1, "do script found no macros with a matching name"},
      {"Notes ", -1, "do script found no macros with a matching name"},
      {"nOTES", 0, ""},
      {lowerUID, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    mAnswers.clear();
    DoScript(c.script);
    AdvanceTo(Elapsed() + 0.2);
    ASSERT_EQ(mAnswers.size(), 1u);
    EXPECT_EQ(mAnswers[0].number, c.number);
    EXPECT_EQ(mAnswers[0].message, c.message);
  }
  EXPECT_EQ(mJournal->What(), (std::vector<std::string>{"notes", "notes"}));
}

TEST_F(ZXEngineScriptingMacrosTest, AMacroIsRunWithoutAHotKeyAndAnsweredOnlyOnceItHasFinished) {
  TestAction::Behaviour pause;
  pause.label = "pause";
  pause.pollsUntilComplete = 300;  // about 0.3 s of one-millisecond ticks
  AddMacro(mDomain->GetDefaultGroup(), "Slow", NewAction(pause));
  RegisterForFrontApplication();

  DoScript("slow");
  AdvanceTo(0.3);
  EXPECT_TRUE(mAnswers.empty());
  EXPECT_TRUE(mScripting->IsExecuting());
  AdvanceTo(1.0);
  ASSERT_EQ(mAnswers.size(), 1u);
  EXPECT_EQ(mAnswers[0].number, 0);
  // The run ends at about 0.31 s; the next look is at 0.35 s.
  EXPECT_NEAR(mAnswers[0].time, 7 * kPoll, kSlack);

  ASSERT_EQ(mJournal->entries.size(), 1u);
  EXPECT_EQ(mJournal->entries[0].keyCode, 32767u);
  EXPECT_EQ(mJournal->entries[0].modifiers, 0u);
  EXPECT_EQ(LogLinesWith("Slow — by do script").size(), 1u);
}

TEST_F(ZXEngineScriptingMacrosTest, TheHotKeyListIsAPropertyListOfTheSwitcherGroupAndItsThreeMacros) {
  RebuildMacroDomain();
  RegisterForFrontApplication();
  const std::vector<UInt8> xml = mScripting->CopyHotKeyListXML();
  CFContainer<CFDataRef> data(CFDataCreate(nullptr, xml.data(), static_cast<CFIndex>(xml.size())));
  CFContainer<CFPropertyListRef> list(
      CFPropertyListCreateFromXMLData(nullptr, data.Get(), kCFPropertyListImmutable, nullptr));
  ASSERT_TRUE(list.IsValid());
  ASSERT_EQ(CFGetTypeID(list.Get()), CFArrayGetTypeID());
  auto groups = static_cast<CFArrayRef>(list.Get());
  ASSERT_EQ(CFArrayGetCount(groups), 1);
  auto group = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(groups, 0));
  EXPECT_EQ(XTestUTF8(static_cast<CFStringRef>(CFDictionaryGetValue(group, CFSTR("name")))), "Switchers");
  auto macros = static_cast<CFArrayRef>(CFDictionaryGetValue(group, CFSTR("macros")));
  ASSERT_EQ(CFArrayGetCount(macros), 3);
  std::vector<std::string> names;
  for (CFIndex i = 0; i < 3; ++i) {
    auto macro = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(macros, i));
    names.push_back(XTestUTF8(static_cast<CFStringRef>(CFDictionaryGetValue(macro, CFSTR("name")))) + ": " +
                    XTestUTF8(static_cast<CFStringRef>(CFDictionaryGetValue(macro, CFSTR("key")))));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Application Launcher: ⌃+⌘ ⇥", "Program Switcher: ⌘ ⇥", "Window Switcher: ⌃ ⇥"}));
}

TEST_F(ZXEngineScriptingTest, HIDLearningIsTheHIDTriggerManagersLearnMode) {
  THIDTriggerManager::SetDeviceReadingForTesting(false);
  auto* manager = dynamic_cast<THIDTriggerManager*>(TTriggerManagerDomain::GetManager(kTrigger_HID));
  ASSERT_TRUE(manager);
  mScripting->StartHIDLearning([](CFDictionaryRef) {});
  EXPECT_TRUE(manager->IsLearning());
  mScripting->StopHIDLearning();
  EXPECT_FALSE(manager->IsLearning());
  THIDTriggerManager::SetDeviceReadingForTesting(true);
}

}  // namespace
