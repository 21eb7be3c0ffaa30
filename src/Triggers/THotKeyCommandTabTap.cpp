// The Command-Tab tap. Command-Tab and Command-Shift-Tab belong to the system's own switcher (on
// Linux the window manager's Super+Tab), so they are not registered like other hot keys: while
// a trigger is bound to one of them, the tap takes that combination away from the system and
// hands its Tab presses and releases to the bound triggers. X11 lets a program take only keys it
// grabs, so the tap is one grab per combination, held while a trigger is bound to it; every
// other key, the Tab of other combinations and the modifier's own release go where they were
// going. The Tab release is handed over even when Super was let go first, so a held trigger
// always ends.
#include "CFMethods/CFContainer.h"
#include "Carbon/EventHotKeys.h"
#include "Triggers/THotKeyTriggerManager.h"
#include "Triggers/TTriggerManagerDomain.h"
#include "CFMethods/XAssert.h"
#include "XCAF/XErrorHandler.h"

namespace {

constexpr UInt32 kTabKeyCode = 48;

}  // namespace

THotKeyTriggerManager::CommandTabTap* THotKeyTriggerManager::TapWithID(UInt32 inTapID) {
  if (inTapID == mCommandTab.tapID) return &mCommandTab;
  if (inTapID == mCommandShiftTab.tapID) return &mCommandShiftTab;
  return NULL;
}

bool THotKeyTriggerManager::IsCommandTab(UInt32 inKeyCode, UInt32 inModifiers) {
  return inKeyCode == kTabKeyCode && (inModifiers == cmdKey || inModifiers == (cmdKey | shiftKey));
}

bool THotKeyTriggerManager::IsCommandTabTapHeld(UInt32 inModifiers) {
  auto* manager = dynamic_cast<THotKeyTriggerManager*>(TTriggerManagerDomain::GetManager(kTrigger_HotKey));
  return manager && IsCommandTab(kTabKeyCode, inModifiers) && manager->TapFor(inModifiers).grab != NULL;
}

OSStatus THotKeyTriggerManager::RegisterCommandTab(UInt32 inModifiers, UInt32 inSerial) {
  CommandTabTap& tap = TapFor(inModifiers);
  OSStatus err = noErr;
  if (!tap.grab) {
    if (!AnyTapHeld()) XLog("HotKey", CFSTR("EnableCommandTabKeyTap"));
    const EventHotKeyID tapID = {kCommandTabTapSignature, tap.tapID};
    err = RegisterEventHotKey(kTabKeyCode, tap.modifiers, tapID, GetEventDispatcherTarget(), 0, &tap.grab);
    XAssert( tap.grab );
    // Without the tap the combination stays with the system's switcher.
    if (err != noErr) ReportUnavailableHotKey(kTabKeyCode, tap.modifiers, err);
  }
  tap.triggers.AddValue(inSerial);
  return err;
}

void THotKeyTriggerManager::UnregisterCommandTab(UInt32 inModifiers, UInt32 inSerial) {
  CommandTabTap& tap = TapFor(inModifiers);
  tap.triggers.RemoveValue(inSerial);
  if (!tap.triggers.mSet.empty() || !tap.grab) return;
  UnregisterEventHotKey(tap.grab);
  tap.grab = NULL;
  if (!AnyTapHeld()) XLog("HotKey", CFSTR("DisableCommandTabKeyTap"));
}

void THotKeyTriggerManager::HandleTappedKey(UInt32 inTapID, bool inKeyDown) {
  CommandTabTap* tap = TapWithID(inTapID);
  if (!tap || tap->triggers.mSet.empty()) return;
  // Auto-repeated presses never come this far: the grab takes them and hands nothing over.
  XLog("HotKey", CFSTR("%s Key Tap %@ repeat %d"), tap->name, inKeyDown ? CFSTR("DOWN") : CFSTR("UP"), 0);
  if (inKeyDown) AnnounceHotKeyPressed();
  const XSerialSet<unsigned int> triggers = tap->triggers;
  HotKeyPressedReleasedForTriggers(inKeyDown, triggers);
}
