#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <memory>
#include <regex>

#include "support/EngineTestSupport.h"
#include "support/FakeNotificationServer.h"
#include "support/NotificationTestSupport.h"
#include "CoreFoundation/CFQt.h"
#include "Defines/ZXIconRegistry.h"
#include "Carbon/OSTypes.h"
#include "Macros/MMacro.h"
#include "Macros/MMacroGroup.h"
#include "Triggers/TBaseTriggerTypeManager.h"
#include "Triggers/THotKeyTrigger.h"
#include "Triggers/TTriggerManagerDomain.h"

namespace {

using Strings = std::vector<std::string>;

std::string NameOf(const MMacroSerializedObject& object) {
  CFCS name(object.GetName());
  return XTestUTF8(name.Get());
}

std::string UIDOf(const MMacroSerializedObject& object) {
  CFCS uid(object.GetUID());
  return XTestUTF8(uid.Get());
}

class MMacroTest : public EngineTest {};

TEST_F(MMacroTest, MacrosAndGroupsShareOneSerialCounterAndHaveDistinctUIDs) {
  MMacro first;
  MMacroGroup group;
  MMacro second;
  EXPECT_EQ(group.GetSerial(), first.GetSerial() + 1);
  EXPECT_EQ(second.GetSerial(), group.GetSerial() + 1);

  const std::regex uuid("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$");
  for (const MMacroSerializedObject* object : {static_cast<MMacroSerializedObject*>(&first),
                                               static_cast<MMacroSerializedObject*>(&group),
                                               static_cast<MMacroSerializedObject*>(&second)})
    EXPECT_TRUE(std::regex_match(UIDOf(*object), uuid)) << UIDOf(*object);
  EXPECT_NE(UIDOf(first), UIDOf(second));
  EXPECT_NE(UIDOf(first), UIDOf(group));
}

// Two live objects may come to hold one UID (a quick macro takes the UID its action names):
// that is logged, and the UID stays in use until the last of them goes.
TEST_F(MMacroTest, ASharedUIDIsLoggedAndStaysInUseWhileAnyHolderLives) {
  CFCS uid(Text("0A0B0C0D-1111-2222-3333-444455556666"));
  CFCS lower(Text("0a0b0c0d-1111-2222-3333-444455556666"));
  auto first = std::make_unique<MMacro>();
  first->SetUID(uid.Get());
  EXPECT_TRUE(LogLinesWith("UIDInUse").empty());

  MMacro differentCase;
  differentCase.SetUID(lower.Get());
  EXPECT_TRUE(LogLinesWith("UIDInUse").empty());

  auto second = std::make_unique<MMacro>();
  second->SetUID(uid.Get());
  const Strings logged = LogLinesWith("UIDInUse");
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0].rfind("Assertion Failed: !UIDInUse( inUID )", 0), 0u) << logged[0];

  first.reset();
  EXPECT_TRUE(MMacroSerializedObject::UIDInUse(uid.Get()));
  second->NewUID();
  EXPECT_FALSE(MMacroSerializedObject::UIDInUse(uid.Get()));
  EXPECT_TRUE(MMacroSerializedObject::UIDInUse(lower.Get()));
}

TEST_F(MMacroTest, ANameIsOwnOrFollowsTheFirstAction) {
  MMacro macro;
  EXPECT_EQ(NameOf(macro), "zxUntitledMacro");
  TestAction* action = NewAction("a");
  action->SetTitle("Open Mail");
  macro.AddAction(action);
  EXPECT_EQ(NameOf(macro), "Open Mail");
  action->SetTitle("Open Calendar");
  EXPECT_EQ(NameOf(macro), "Open Calendar");

  for (const char* unnamed : {"Open Calendar", "zxUntitledMacro", ""}) {
    CFCS name(Text(unnamed));
    macro.SetName(name.Get());
    EXPECT_FALSE(macro.HasName()) << unnamed;
  }
  macro.SetName(nullptr);
  EXPECT_FALSE(macro.HasName());

  CFCS own(Text("Program Switcher"));
  macro.SetName(own.Get());
  EXPECT_TRUE(macro.HasName());
  EXPECT_EQ(NameOf(macro), "Program Switcher");
}

TEST_F(MMacroTest, TheIconIsTheOnlyActionsOrTheMultiActionIconAndIsDimmedWhenDisabled) {
  MMacro macro;
  const QImage multi = ImageOf(XIcon(kZXIconCreator, MakeOSType("MLTI")));
  EXPECT_EQ(ImageOf(macro.GetIcon()), multi);
  macro.AddAction(HBaseAction::CreateActionOfType(hkaComment));
  const QImage note = ImageOf(XIcon(kSystemIconsCreator, MakeOSType("note")));
  EXPECT_NE(note, multi);
  EXPECT_EQ(ImageOf(macro.GetIcon()), note);
  macro.AddAction(HBaseAction::CreateActionOfType(hkaComment));
  EXPECT_EQ(ImageOf(macro.GetIcon()), multi);
  EXPECT_EQ(ImageOf(macro.GetListIcon()), multi);
  macro.Disable();
  EXPECT_EQ(ImageOf(macro.GetListIcon()), ImageOf(XIcon::DimmedCopy(XIcon(kZXIconCreator, MakeOSType("MLTI")))));
}

TEST_F(MMacroTest, MatchingIgnoresLetterCase) {
  MMacro macro;
  CFCS name(Text("Program Switcher")), shouted(Text("PROGRAM SWITCHER")), other(Text("Program"));
  macro.SetName(name.Get());
  EXPECT_TRUE(macro.MatchName(shouted.Get()));
  EXPECT_FALSE(macro.MatchName(other.Get()));
  std::string uid = UIDOf(macro);
  for (char& c : uid) c = static_cast<char>(std::tolower(c));
  CFCS lowerUID(Text(uid.c_str()));
  EXPECT_TRUE(macro.MatchUID(lowerUID.Get()));
  EXPECT_TRUE(macro.Match(lowerUID.Get()));
  EXPECT_TRUE(macro.Match(shouted.Get()));
}

TEST_F(MMacroTest, OnlyAnEnabledMacroRegistersAndUnregisteringReachesEveryTrigger) {
  MMacro macro;
  auto* first = new RecordingTrigger(mJournal);
  auto* second = new RecordingTrigger(mJournal);
  macro.AddTrigger(first);
  macro.AddTrigger(second);
  EXPECT_EQ(first->GetMacro(), &macro);
  EXPECT_FALSE(first->IsRegistered());

  macro.RegisterTriggers();
  EXPECT_TRUE(macro.IsRegistered());
  EXPECT_TRUE(first->IsRegistered() && second->IsRegistered());

  macro.Disable();
  macro.UnregisterTriggers();
  EXPECT_FALSE(macro.IsRegistered());
  EXPECT_FALSE(first->IsRegistered() || second->IsRegistered());
  macro.RegisterTriggers();
  EXPECT_FALSE(macro.IsRegistered());
  EXPECT_FALSE(first->IsRegistered() || second->IsRegistered());
}

TEST_F(MMacroTest, DeletingAMacroTakesItsTriggersOutOfTheirManager) {
  auto macro = std::make_unique<MMacro>();
  auto* trigger = static_cast<THotKeyTrigger*>(TTriggerFactory(kTrigger_HotKey).CreateTrigger());
  macro->AddTrigger(trigger);
  const UInt32 serial = trigger->GetSerialNumber();
  TBaseTriggerTypeManager* manager = TTriggerManagerDomain::GetManager(kTrigger_HotKey);
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->GetTrigger(serial), trigger);
  EXPECT_EQ(macro->GetHotKeyTrigger(), trigger);
  macro->RegisterTriggers();
  macro.reset();
  EXPECT_EQ(manager->GetTrigger(serial), nullptr);
}

TEST_F(MMacroTest, JoiningAGroupLeavesThePreviousOne) {
  MMacroGroup first, second;
  auto* macro = new MMacro;
  first.AddMacro(macro);
  EXPECT_EQ(macro->GetGroup(), &first);
  second.AddMacro(macro);
  EXPECT_EQ(macro->GetGroup(), &second);
  EXPECT_EQ(first.GetMacroBySerial(macro->GetSerial()), nullptr);
  EXPECT_EQ(second.GetMacroBySerial(macro->GetSerial()), macro);
}

TEST_F(MMacroTest, ExecutingNotifiesTheDesktopAndTheEngineAndRunsAPrivateCopy) {
  FakeNotificationServer server;
  ASSERT_TRUE(server.mRegistered);
  RecordingObserver observer;
  observer.Observe("ZX_MacroWillExecute");

  auto macro = std::make_unique<MMacro>();
  CFCS name(Text("Mail <fast> & easy"));
  macro->SetName(name.Get());
  macro->AddAction(NewAction("mail"));
  CFContainer<CFUUIDRef> id(CFUUIDCreate(nullptr));
  macro->ExecuteTriggeredBy(kTriggerByDoScript, id.Get());
  macro.reset();  // the run holds clones of the actions

  EXPECT_TRUE(HExecuteActionListManager::IsMacroRunning(id.Get()));
  AdvanceTo(1.0);
  EXPECT_EQ(mJournal->What(), Strings{"mail"});
  EXPECT_EQ(mJournal->entries[0].keyCode, kNoKeyCode);
  EXPECT_FALSE(HExecuteActionListManager::IsMacroRunning(id.Get()));

  ASSERT_TRUE(PumpUntil([&] { return !server.mCalls.empty() && observer.mReceived.size() == 1; }));
  const QVariantList& call = server.mCalls[0];
  ASSERT_EQ(call.size(), 8);
  EXPECT_EQ(call[3].toString(), "Quorvane Engine");
  // The execution text names the macro and what started it; the body is plain text.
  EXPECT_EQ(call[4].toString(), "Mail &lt;fast&gt; &amp; easy \u2014 TriggerByDoScript");
  const QVariantMap hints = qdbus_cast<QVariantMap>(call[6]);
  EXPECT_EQ(hints.value("x-quorvane-notification").toString(), "Macro Execution");
  EXPECT_EQ(call[7].toInt(), -1);
  EXPECT_EQ(observer.Names(), QStringList{"ZX_MacroWillExecute"});
  EXPECT_EQ(LogLinesWith("TriggerByDoScript"), Strings{"Mail <fast> & easy \u2014 TriggerByDoScript"});
}

// The triggers reach the macros through the executor the macros register at start.
TEST_F(MMacroTest, AFiredTriggerRunsItsMacroThroughTheRegisteredExecutorAndNothingWithoutOne) {
  MMacro macro;
  macro.AddAction(NewAction("action"));
  auto* trigger = new RecordingTrigger(mJournal);
  macro.AddTrigger(trigger);
  trigger->Fire();
  AdvanceTo(1.0);
  EXPECT_EQ(mJournal->What(), (Strings{"macro run", "action"}));

  TBaseTrigger::SetMacroExecutor(nullptr);
  trigger->Fire();
  MMacro::RegisterAsTriggerExecutor();
  AdvanceTo(2.0);
  EXPECT_EQ(mJournal->What(), (Strings{"macro run", "action", "macro run"}));
  EXPECT_FALSE(HExecuteActionListManager::IsAnyExecuting());
}

}  // namespace
