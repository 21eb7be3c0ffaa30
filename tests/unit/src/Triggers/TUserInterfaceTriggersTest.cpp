// The kinds that watch nothing of the system: wake (the power watcher's notification), the
// macro palette, the status menu and the public web.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>

#include "CFMethods/CFContainer.h"
#include "Carbon/CarbonEvents.h"
#include "HIFramework/TEventHandler.h"
#include "Triggers/THotKeyTrigger.h"
#include "Triggers/TMacroPaletteTrigger.h"
#include "Triggers/TPublicWebTrigger.h"
#include "Triggers/TStatusMenuTrigger.h"
#include "Triggers/TWakeTrigger.h"
#include "XCAF/XNotificationCenter.h"
#include "support/EngineTestSupport.h"
#include "support/SimulatedKeyboardTestSupport.h"
#include "support/TriggerRunRecorder.h"

namespace {

using Strings = std::vector<std::string>;

std::string TextOf(CFStringRef text) { return text ? XTestUTF8(text) : std::string("(null)"); }

class TUserInterfaceTriggersTest : public SimulatedKeyboardTest {
 protected:
  void TearDown() override {
    mMacros.clear();
    TMacroPaletteTriggerManager::SetPaletteOpener(nullptr);
    SimulatedKeyboardTest::TearDown();
  }
  static TBaseTrigger* New(TriggerType type) { return TTriggerFactory(type).CreateTrigger(); }
  MMacro* AddMacro(const char* name, TBaseTrigger* trigger) {
    mMacros.push_back(NewMacroWithTrigger(name, trigger));
    return mMacros.back().get();
  }
  static void Post(CFStringRef name) {
    XNotificationCenter::PostNotification(name, NULL, true);
    QCoreApplication::processEvents();
  }
  template <class Manager>
  static Manager* ManagerOf(TriggerType type) {
    return dynamic_cast<Manager*>(TTriggerManagerDomain::GetManager(type));
  }

  TriggerRunRecorder mRecorder;
  std::vector<std::unique_ptr<MMacro>> mMacros;
};

TEST_F(TUserInterfaceTriggersTest, TheirDictionariesAreTheEnvelopeAlone) {
  for (TriggerType type : {kTrigger_Wake, kTrigger_MacroPalette, kTrigger_StatusMenu, kTrigger_PublicWeb}) {
    SCOPED_TRACE(TextOf(GetTriggerTypeName(type)));
    std::unique_ptr<TBaseTrigger> trigger(New(type));
    EXPECT_EQ(trigger->GetTriggerType(), type);
    CFContainer<CFMutableDictionaryRef> written(trigger->CreateDictionary());
    EXPECT_EQ(CFDictionaryGetCount(written.Get()), 1);
    std::unique_ptr<TBaseTrigger> read(TBaseTrigger::CreateTriggerFromDictionary(written.Get()));
    EXPECT_EQ(read->GetTriggerType(), type);
    EXPECT_EQ(read->Compare(trigger.get()), 0);
    std::unique_ptr<TBaseTrigger> clone(trigger->Clone());
    EXPECT_NE(clone->GetSerialNumber(), trigger->GetSerialNumber());
  }
}

TEST_F(TUserInterfaceTriggersTest, AWakeFiresEveryRegisteredWakeTriggerInSerialOrder) {
  AddMacro("first", New(kTrigger_Wake));
  AddMacro("second", New(kTrigger_Wake));
  Post(CFSTR("ZX_SystemPowerSleep"));
  EXPECT_TRUE(mRecorder.runs.empty());
  Post(CFSTR("ZX_SystemPowerWake"));
  EXPECT_EQ(mRecorder.Macros(), (Strings{"first", "second"}));

  for (auto& macro : mMacros) macro->UnregisterTriggers();
  Post(CFSTR("ZX_SystemPowerWake"));
  EXPECT_EQ(mRecorder.runs.size(), 2u);
}

TEST_F(TUserInterfaceTriggersTest, ThePaletteListsEachRegisteredTriggerAndFiresItsMacro) {
  MMacro* twice = AddMacro("twice", New(kTrigger_MacroPalette));
  TBaseTrigger* second = New(kTrigger_MacroPalette);
  twice->AddTrigger(second);
  second->Register();
  MMacro* hidden = AddMacro("hidden", New(kTrigger_MacroPalette));
  hidden->UnregisterTriggers();

  auto* manager = ManagerOf<TMacroPaletteTriggerManager>(kTrigger_MacroPalette);
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->GetRegisteredCount(), 2u);
  std::vector<MacroPaletteItem*> items;
  manager->GetMacroItemList(items);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0]->GetMacro(), twice);
  EXPECT_EQ(items[1]->GetMacro(), twice);
  items[1]->Fire();
  ASSERT_EQ(mRecorder.runs.size(), 1u);
  EXPECT_EQ(mRecorder.runs[0].trigger, second->GetSerialNumber());
  for (MacroPaletteItem* item : items) delete item;

  int opened = 0;
  TMacroPaletteTriggerManager::SetPaletteOpener([&] { ++opened; });
  Post(CFSTR("ZX_PerformLaunchActions"));
  EXPECT_EQ(opened, 1);
}

TEST_F(TUserInterfaceTriggersTest, StatusMenuEntriesCarryTheMacrosHotKeyAsKeyEquivalent) {
  MMacro* withKey = AddMacro("with key", New(kTrigger_StatusMenu));
  auto* hotKey = static_cast<THotKeyTrigger*>(New(kTrigger_HotKey));
  hotKey->SetKeyCodeAndModifiers(40, cmdKey | shiftKey);  // K
  withKey->AddTrigger(hotKey);
  AddMacro("without key", New(kTrigger_StatusMenu));
  AddMacro("not registered", New(kTrigger_StatusMenu))->UnregisterTriggers();

  auto* manager = ManagerOf<TStatusMenuTriggerManager>(kTrigger_StatusMenu);
  ASSERT_NE(manager, nullptr);
  std::vector<TMenuBarListEntry*> entries;
  manager->GetMenuBarListEntries(entries);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(TextOf(entries[0]->GetName()), "with key");
  EXPECT_EQ(TextOf(entries[0]->GetKeyEquivalent()), "k");
  EXPECT_EQ(entries[0]->GetModifierMask(), kCocoaCommandKeyMask | kCocoaShiftKeyMask);
  EXPECT_EQ(TextOf(entries[1]->GetName()), "without key");
  EXPECT_EQ(TextOf(entries[1]->GetKeyEquivalent()), "");
  EXPECT_EQ(entries[1]->GetModifierMask(), 0u);

  // The menu fires by serial, and only what is still registered.
  const UInt32 serial = entries[1]->GetTriggerSerial();
  for (TMenuBarListEntry* entry : entries) delete entry;
  EXPECT_TRUE(manager->FireMenuItem(serial));
  EXPECT_EQ(mRecorder.Macros(), Strings{"without key"});
  mMacros[1]->UnregisterTriggers();
  EXPECT_FALSE(manager->FireMenuItem(serial));
  EXPECT_EQ(mRecorder.runs.size(), 1u);
}

}  // namespace
