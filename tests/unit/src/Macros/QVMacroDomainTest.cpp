// The switcher definitions: each switcher's action and hot key from the engine preferences,
// the defaults standing in for anything missing or unusable, and the cache.
#include <gtest/gtest.h>

#include <functional>

#include "Actions/AApplicationLauncher.h"
#include "Actions/AProgramSwitcher.h"
#include "Actions/AWindowSwitcher.h"
#include "Actions/HBaseAction.h"
#include "Carbon/CarbonEvents.h"
#include "Defines/ZXPreferenceKeys.h"
#include "XCAF/ZXPreferences.h"
#include "Macros/QVMacroDomain.h"
#include "Triggers/THotKeyTrigger.h"
#include "support/EngineTestSupport.h"

namespace {

class QVMacroDomainTest : public EngineTest {
 protected:
  void TearDown() override {
    QVMacroDomain::ReleaseAll();
    EngineTest::TearDown();
  }
};

struct SwitcherDefinition {
  const char* name;
  const PrefID& actionPref;
  const PrefID& hotKeyPref;
  SInt32 type;
  SInt32 otherType;
  UInt32 defaultModifiers;
  std::function<HBaseAction*()> action;
  std::function<THotKeyTrigger*()> hotKey;
};

const SwitcherDefinition kSwitchers[] = {
    {"program switcher", kPref_QVMacroDomainProgramSwitcherAction, kPref_QVMacroDomainProgramSwitcherHotKeyTrigger,
     hkaProgramSwitcher, hkaWindowSwitcher, cmdKey, QVMacroDomain::GetProgramSwitcherAction,
     QVMacroDomain::GetProgramSwitcherHotKeyTrigger},
    {"window switcher", kPref_QVMacroDomainWindowSwitcherAction, kPref_QVMacroDomainWindowSwitcherHotKeyTrigger,
     hkaWindowSwitcher, hkaApplicationLauncher, controlKey, QVMacroDomain::GetWindowSwitcherAction,
     QVMacroDomain::GetWindowSwitcherHotKeyTrigger},
    {"application launcher", kPref_QVMacroDomainApplicationLauncherAction,
     kPref_QVMacroDomainApplicationLauncherHotKeyTrigger, hkaApplicationLauncher, hkaProgramSwitcher,
     controlKey | cmdKey, QVMacroDomain::GetApplicationLauncherAction,
     QVMacroDomain::GetApplicationLauncherHotKeyTrigger},
};

// The stored form of a default action of the type, shown expanded in the editor (so that one
// read from it can be told from a default one).
CFMutableDictionaryRef CreateStoredAction(SInt32 inType) {
  std::unique_ptr<HBaseAction> action(HBaseAction::CreateActionOfType(inType));
  CFMutableDictionaryRef stored = action->CreateDictionary();
  CFDictionarySetValue(stored, CFSTR("IsDisclosed"), kCFBooleanTrue);
  return stored;
}

CFMutableDictionaryRef CreateStoredTrigger(TriggerType inType, UInt32 inKeyCode) {
  std::unique_ptr<TBaseTrigger> trigger(TTriggerFactory(inType).CreateTrigger());
  if (THotKeyTrigger* hotKey = trigger->GetHotKeyTrigger()) {
    hotKey->SetKeyCodeAndModifiers(inKeyCode, shiftKey);
    hotKey->SetFireType(THotKeyTrigger::Released);
  }
  return trigger->CreateDictionary();
}

TEST_F(QVMacroDomainTest, WithoutUsableStoredFormsEachSwitcherGetsItsDefaults) {
  const CFStringRef notADictionary = CFSTR("ProgramSwitcher");
  for (const SwitcherDefinition& s : kSwitchers) {
    CFContainer<CFMutableDictionaryRef> otherAction(CreateStoredAction(s.otherType));
    CFContainer<CFMutableDictionaryRef> otherTrigger(CreateStoredTrigger(kTrigger_Time, 0));
    CFContainer<CFMutableDictionaryRef> unknownType(CreateDictionaryOf({{"MacroTriggerType", CFSTR("Teleport")}}));
    const struct {
      const char* what;
      CFTypeRef action;
      CFTypeRef trigger;
    } stored[] = {{"nothing", nullptr, nullptr},
                  {"not a dictionary", notADictionary, notADictionary},
                  {"another kind", otherAction.Get(), otherTrigger.Get()},
                  {"an unknown kind", unknownType.Get(), unknownType.Get()}};
    for (const auto& c : stored) {
      SCOPED_TRACE(std::string(s.name) + " with " + c.what);
      ZXPreferences::SetObject(s.actionPref, c.action);
      ZXPreferences::SetObject(s.hotKeyPref, c.trigger);
      QVMacroDomain::ReleaseAll();
      HBaseAction* action = s.action();
      EXPECT_EQ(action->GetActionType(), s.type);
      EXPECT_FALSE(action->IsDisclosed());
      THotKeyTrigger* hotKey = s.hotKey();
      EXPECT_EQ(hotKey->GetKeyCode(), 48u);
      EXPECT_EQ(hotKey->GetModifiers(), s.defaultModifiers);
      EXPECT_EQ(hotKey->GetFireType(), THotKeyTrigger::Pressed);
    }
  }
  // Unusable forms are dropped without a word.
  EXPECT_EQ(LogMessages(), std::vector<std::string>());
}

TEST_F(QVMacroDomainTest, StoredFormsAreReadOnceAndReadAgainAfterRelease) {
  for (const SwitcherDefinition& s : kSwitchers) {
    SCOPED_TRACE(s.name);
    CFContainer<CFMutableDictionaryRef> action(CreateStoredAction(s.type));
    CFContainer<CFMutableDictionaryRef> trigger(CreateStoredTrigger(kTrigger_HotKey, 9));
    ZXPreferences::SetObject(s.actionPref, action.Get());
    ZXPreferences::SetObject(s.hotKeyPref, trigger.Get());
    QVMacroDomain::ReleaseAll();

    HBaseAction* read = s.action();
    EXPECT_EQ(read->GetActionType(), s.type);
    EXPECT_TRUE(read->IsDisclosed());
    THotKeyTrigger* hotKey = s.hotKey();
    EXPECT_EQ(hotKey->GetKeyCode(), 9u);
    EXPECT_EQ(hotKey->GetModifiers(), static_cast<UInt32>(shiftKey));
    EXPECT_EQ(hotKey->GetFireType(), THotKeyTrigger::Released);

    // Cached until released, whatever the preferences say meanwhile.
    ZXPreferences::Remove(s.actionPref);
    ZXPreferences::Remove(s.hotKeyPref);
    EXPECT_EQ(s.action(), read);
    EXPECT_EQ(s.hotKey(), hotKey);
    QVMacroDomain::ReleaseAll();
    EXPECT_FALSE(s.action()->IsDisclosed());
    EXPECT_EQ(s.hotKey()->GetKeyCode(), 48u);
  }
}

}  // namespace
