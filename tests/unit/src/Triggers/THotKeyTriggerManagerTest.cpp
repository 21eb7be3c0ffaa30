#include <gtest/gtest.h>

#include "support/NotificationTestSupport.h"
#include "Carbon/EventHotKeys.h"
#include "Palette/DuplicateMacroPaletteController.h"
#include "support/HotKeyTestSupport.h"
#include "Utility/UCGRemoteControl.h"

namespace {

using Strings = std::vector<std::string>;
constexpr UInt32 kControlOption = controlKey | optionKey;
constexpr UInt16 kKeyK = 40, kKeyJ = 38;

// Every ZX_HotKeyTriggerPressed that arrives.
struct PressAnnouncements : RecordingObserver {
  PressAnnouncements() { Observe("ZX_HotKeyTriggerPressed"); }
};

class THotKeyTriggerManagerTest : public HotKeyTest {
 protected:
  void SetUp() override {
    HotKeyTest::SetUp();
    SetDebugPreference("<string>HotKey Triggers</string>");
    XLogResetDebugLevelForTesting();
    const auto program = mSim->StartProgram("Editor", {"Document"});
    Settle();
    for (const qvdesktop::WindowInfo& window : mSim->GetWindowList().Windows())
      if (window.process == program) mWindow = window.id;
    mSim->Windows().UserActivates(mWindow);
    Settle();
  }
  // Sends the dispatcher target a hot-key press with this id, as a registered hot key would.
  static void SendHotKeyPressed(UInt32 inID) {
    EventRef event = nullptr;
    CreateEvent(nullptr, kEventClassKeyboard, kEventHotKeyPressed, 0, 0, &event);
    const EventHotKeyID id = {MakeOSType("ZR_X"), inID};
    SetEventParameter(event, kEventParamDirectObject, typeEventHotKeyID, sizeof id, &id);
    SendEventToEventTarget(event, GetEventDispatcherTarget());
    ReleaseEvent(event);
  }
  // The keys that reached the front window, "9 down" and the like.
  Strings KeysAtWindow() const {
    Strings keys;
    for (const auto& key : mSim->Windows().KeysReceived(mWindow))
      keys.push_back(std::to_string(key.macKey) + (key.down ? " down" : " up"));
    return keys;
  }

  qvdesktop::WindowId mWindow = qvdesktop::kNoWindow;
};

TEST_F(THotKeyTriggerManagerTest, PressedAndReleasedTriggersOnOneKeyFireOnTheirEdges) {
  PressAnnouncements announcements;
  AddHotKey(kKeyK, kControlOption, THotKeyTrigger::Pressed, "pressed");
  AddHotKey(kKeyK, kControlOption, THotKeyTrigger::Released, "released");
  mSim->Input().PressKey(59);
  mSim->Input().PressKey(58);
  mSim->Input().PressKey(kKeyK);
  Settle();
  EXPECT_EQ(mJournal->What(), Strings{"pressed"});
  // The release counts whatever modifiers were let go first.
  mSim->Input().ReleaseKey(58);
  mSim->Input().ReleaseKey(kKeyK);
  mSim->Input().ReleaseKey(59);
  Settle();
  EXPECT_EQ(mJournal->What(), (Strings{"pressed", "released"}));
  EXPECT_EQ(announcements.mReceived.size(), 1u);
  // One grab for the combination: a second registration would have failed and been logged.
  EXPECT_TRUE(LogLinesWith("Assertion Failed").empty());
  EXPECT_EQ(LogLinesWith("HotKeyPressedReleasedForTriggers pressed 1 \u2303+\u2325 K pressed (fire type 0)").size(), 1u);
}

TEST_F(THotKeyTriggerManagerTest, AWhileDownTriggerRepeatsOnTheKeyboardsScheduleUntilReleased) {
  mSim->Input().SetRepeat({0.5, 0.1});
  AddHotKey(kKeyK, kControlOption, THotKeyTrigger::WhileDown, "held");
  AddHotKey(kKeyK, kControlOption, THotKeyTrigger::WhileDown, "held too");
  for (UInt16 key : {59, 58, 40}) mSim->Input().PressKey(key);
  Settle(0.001);
  const double pressedAt = Elapsed();
  AdvanceTo(pressedAt + 0.75);
  EXPECT_TRUE(UCGRemoteControl::IsKeyHeld(kKeyK));
  for (UInt16 key : {40, 58, 59}) mSim->Input().ReleaseKey(key);
  AdvanceTo(pressedAt + 2.0);
  std::vector<double> runs = mJournal->TimesOf("held");
  ASSERT_EQ(runs.size(), 4u);
  const double expected[] = {0.0, 0.5, 0.6, 0.7};
  for (size_t i = 0; i < runs.size(); ++i) EXPECT_NEAR(runs[i] - pressedAt, expected[i], 0.002) << i;
  EXPECT_EQ(mJournal->TimesOf("held too").size(), 4u);
  EXPECT_FALSE(UCGRemoteControl::IsKeyHeld(kKeyK));
  EXPECT_EQ(DuplicateMacroPaletteController::OpenChooser(), nullptr);
}

TEST_F(THotKeyTriggerManagerTest, TwoMacrosOnOneKeyAreOfferedAndNeitherRuns) {
  AddHotKey(kKeyK, kControlOption, THotKeyTrigger::Pressed, "first");
  AddHotKey(kKeyK, kControlOption, THotKeyTrigger::Pressed, "second");
  Type(kKeyK, kControlOption);
  EXPECT_TRUE(mJournal->What().empty());
  DuplicateMacroPaletteController* chooser = DuplicateMacroPaletteController::OpenChooser();
  ASSERT_NE(chooser, nullptr);
  EXPECT_EQ(chooser->Count(), 2);
  // Closed, so that it takes no hot key of the tests that follow.
  chooser->CloseWindow();
  Settle();
  EXPECT_EQ(DuplicateMacroPaletteController::OpenChooser(), nullptr);
}

TEST_F(THotKeyTriggerManagerTest, OneMacroBoundTwiceToAKeyRunsOnceWithoutTheChooser) {
  MMacro macro;
  for (const char* label : {"first binding", "second binding"}) {
    auto* trigger = new RecordingHotKeyTrigger(mJournal, label);
    trigger->SetKeyCodeAndModifiers(kKeyK, kControlOption);
    macro.AddTrigger(trigger);
    trigger->Register();
  }
  Type(kKeyK, kControlOption);
  EXPECT_EQ(mJournal->What(), Strings{"first binding"});
  EXPECT_TRUE(LogLinesWith("cannot be offered").empty());
}

TEST_F(THotKeyTriggerManagerTest, ATriggerUnregisteredWhileSetAsideStaysUnregistered) {
  RecordingHotKeyTrigger* paste = AddHotKey(9, kEditingShortcutModifiers, THotKeyTrigger::Pressed, "paste");
  RecordingHotKeyTrigger* kept = AddHotKey(9, kEditingShortcutModifiers, THotKeyTrigger::Released, "kept");
  SimulateKeystroke(kEditingShortcutModifiers, 9, false);
  mClock->Advance(0.01);
  ASSERT_FALSE(paste->IsRegistered());
  // Its group is deactivated before the set-aside ends.
  paste->Unregister();
  QCoreApplication::processEvents();
  EXPECT_FALSE(paste->IsRegistered());
  EXPECT_TRUE(kept->IsRegistered());
  Type(9, kEditingShortcutModifiers);
  EXPECT_EQ(mJournal->What(), Strings{"kept"});
}

TEST_F(THotKeyTriggerManagerTest, APostedKeystrokeDoesNotSetOffTheEnginesOwnHotKey) {
  RecordingHotKeyTrigger* paste = AddHotKey(9, kEditingShortcutModifiers, THotKeyTrigger::Pressed, "paste");
  mSim->Log().Clear();
  SimulateKeystroke(kEditingShortcutModifiers, 9, false);
  EXPECT_FALSE(paste->IsRegistered());
  // The server takes the posted keys first; the hot key comes back when the notification does.
  mClock->Advance(0.01);
  EXPECT_EQ(KeysAtWindow(), (Strings{"59 down", "9 down", "9 up", "59 up"}));
  EXPECT_FALSE(paste->IsRegistered());
  QCoreApplication::processEvents();
  EXPECT_TRUE(paste->IsRegistered());
  EXPECT_TRUE(mJournal->What().empty());

  Type(9, kEditingShortcutModifiers);
  EXPECT_EQ(mJournal->What(), Strings{"paste"});
  EXPECT_EQ(LogLinesWith("TempDisableMatchingHotKeysApplier disable").size(), 1u);
  EXPECT_EQ(LogLinesWith("THotKeyTriggerManager::TempReenableMatchingHotKeys reenable").size(), 1u);
}

TEST_F(THotKeyTriggerManagerTest, ACombinationAnotherProgramHoldsIsReported) {
  mSim->Input().HoldGrabElsewhere(kKeyK, kControlOption, true);
  RecordingHotKeyTrigger* trigger = AddHotKey(kKeyK, kControlOption, THotKeyTrigger::Pressed, "taken");
  EXPECT_TRUE(trigger->IsRegistered());
  EXPECT_EQ(LogLinesWith("Hot key \u2303+\u2325 K is not available: another program holds it. Choose another hot key.")
                .size(),
            1u);
  EXPECT_EQ(LogLinesWith("Assertion Failed: err == 0 ").size(), 1u);
  // X does not say who holds it: the window manager is offered as the likely holder.
  mSim->Input().SetWindowManagerName("Openbox");
  mSim->Input().HoldGrabElsewhere(kKeyJ, cmdKey, true);
  AddHotKey(kKeyJ, cmdKey, THotKeyTrigger::Pressed, "taken by the window manager");
  EXPECT_EQ(LogLinesWith("Hot key \u2318 J is not available: another program holds it, perhaps Openbox. Unbind it "
                         "there or choose another hot key.")
                .size(),
            1u);
  EXPECT_EQ(Manager()->RegisterHotKey(kKeyK, kControlOption, 999999), eventHotKeyExistsErr);
  Manager()->UnregisterHotKey(kKeyK, kControlOption, 999999);
  EXPECT_EQ(Manager()->RegisterHotKey(kNoKeyCode, 0, 999998), eventHotKeyInvalidErr);
  Manager()->UnregisterHotKey(kNoKeyCode, 0, 999998);
}

TEST_F(THotKeyTriggerManagerTest, TheCommandTabTapTakesOnlyTheBoundCombination) {
  PressAnnouncements announcements;
  RecordingHotKeyTrigger* trigger = AddHotKey(48, cmdKey, THotKeyTrigger::Pressed, "switch");
  EXPECT_TRUE(THotKeyTriggerManager::IsCommandTabTapHeld(cmdKey));
  EXPECT_FALSE(THotKeyTriggerManager::IsCommandTabTapHeld(cmdKey | shiftKey));
  Type(48, cmdKey);
  EXPECT_EQ(mJournal->What(), Strings{"switch"});
  EXPECT_EQ(announcements.mReceived.size(), 1u);
  EXPECT_EQ(LogLinesWith("Command Tab Key Tap DOWN repeat 0").size(), 1u);
  EXPECT_EQ(LogLinesWith("Command Tab Key Tap UP repeat 0").size(), 1u);

  // Other combinations of Tab reach the front window; Super alone goes there as well.
  Type(48, cmdKey | shiftKey);
  Type(48, cmdKey | optionKey);
  EXPECT_EQ(mJournal->What(), Strings{"switch"});
  Strings tabs;
  for (const std::string& key : KeysAtWindow())
    if (key.rfind("48 ", 0) == 0) tabs.push_back(key);
  EXPECT_EQ(tabs, (Strings{"48 down", "48 up", "48 down", "48 up"}));

  // A posted Command-Tab goes through the tap like the user's.
  SimulateKeystroke(cmdKey, 48, false);
  Settle();
  EXPECT_TRUE(trigger->IsRegistered());
  EXPECT_EQ(mJournal->What(), (Strings{"switch", "switch"}));

  trigger->Unregister();
  EXPECT_FALSE(THotKeyTriggerManager::IsCommandTabTapHeld(cmdKey));
  EXPECT_EQ(LogLinesWith("EnableCommandTabKeyTap").size(), 1u);
  EXPECT_EQ(LogLinesWith("DisableCommandTabKeyTap").size(), 1u);
  Type(48, cmdKey);
  EXPECT_EQ(mJournal->What().size(), 2u);
}

TEST_F(THotKeyTriggerManagerTest, HotKeyIDsWrapAndSkipIDsInUse) {
  Manager()->SetNextHotKeyIDForTesting(999999999);
  AddHotKey(0, cmdKey, THotKeyTrigger::Pressed, "last id");
  AddHotKey(1, cmdKey, THotKeyTrigger::Pressed, "wrapped");
  Manager()->SetNextHotKeyIDForTesting(1);
  AddHotKey(2, cmdKey, THotKeyTrigger::Pressed, "skipped");
  for (UInt32 id : {999999999u, 1u, 2u}) SendHotKeyPressed(id);
  EXPECT_EQ(mJournal->What(), (Strings{"last id", "wrapped", "skipped"}));
}

TEST_F(THotKeyTriggerManagerTest, InconsistenciesAreLoggedAndSkipped) {
  Manager()->UnregisterHotKey(kKeyK, kControlOption, 1);
  EXPECT_EQ(LogLinesWith("Assertion Failed: i != gKeyCodeModifierToHotKeyIDMap.end()").size(), 1u);
  SendHotKeyPressed(424242);
  EXPECT_EQ(LogLinesWith("Assertion Failed: i != gHotKeyIDToTriggerMap.end()").size(), 1u);
  XSerialSet<unsigned int> missing;
  missing.AddValue(987654);
  Manager()->HotKeyPressedReleasedForTriggers(true, missing);
  EXPECT_EQ(LogLinesWith("Assertion Failed: pTrigger").size(), 1u);
  XNotificationCenter::PostNotification(CFSTR("ZX_TempEnableHotKeyTriggers"), nullptr, true);
  Settle();
  EXPECT_EQ(LogLinesWith("Assertion Failed: false").size(), 1u);
}

}  // namespace
