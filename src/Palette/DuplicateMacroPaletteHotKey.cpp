#include "Palette/DuplicateMacroPaletteHotKey.h"

#include <algorithm>

#include "CFMethods/XAssert.h"
#include "Carbon/MonitorKeyEventSource.h"
#include "CoreFoundation/CallBarrier.h"
#include "Palette/DuplicateMacroPaletteController.h"
#include "Utility/SystemDefinedKeys.h"

namespace {

constexpr UInt32 kEscapeKeyCode = 53;
const EventTypeSpec kHotKeyPresses[] = {{kEventClassKeyboard, kEventHotKeyPressed}};
const EventTypeSpec kRawKeyDowns[] = {{kEventClassKeyboard, kEventRawKeyDown}};
constexpr UInt32 kModifierMask = cmdKey | shiftKey | optionKey | controlKey;

}  // namespace

// The keys as the desktop's key monitor sees them, whichever hot key they also are. Installed
// after the deactivation listener, it sees each press before the listener closes the chooser.
class DuplicateMacroPaletteHotKey::RawKeys : public TEventHandler {
 public:
  explicit RawKeys(DuplicateMacroPaletteHotKey* inOwner) : mOwner(inOwner) {
    AddEventTypes(sizeof kRawKeyDowns / sizeof kRawKeyDowns[0], kRawKeyDowns);
    AcquireMonitorKeyEvents();
  }
  ~RawKeys() override { ReleaseMonitorKeyEvents(); }
  EventTargetRef GetEventTarget() override { return GetEventMonitorTarget(); }
  OSStatus HandleEvent(EventHandlerCallRef inCallRef, TCarbonEvent& inEvent) override {
    UInt32 keyCode = 0, modifiers = 0;
    if (inEvent.GetClass() == kEventClassKeyboard && inEvent.GetKind() == kEventRawKeyDown &&
        inEvent.GetUInt32Parameter(kEventParamKeyCode, &keyCode) == noErr &&
        inEvent.GetUInt32Parameter(kEventParamKeyModifiers, &modifiers) == noErr) {
      const int id = mOwner->IDForKey(keyCode, modifiers);
      // Only digits: Escape closes through the deactivation as any key does.
      if (id > 0) mOwner->mController->DigitPressed(UInt32(id));
    }
    // Every press goes on to the deactivation listener.
    return TEventHandler::HandleEvent(inCallRef, inEvent);
  }

 private:
  DuplicateMacroPaletteHotKey* mOwner;
};

DuplicateMacroPaletteHotKey::DuplicateMacroPaletteHotKey(DuplicateMacroPaletteController* inController, int inCount)
    : mController(inController), mRawKeys(NULL) {
  XAssert( inCount > 0 );
  const int count = std::min(inCount, DuplicateMacroPaletteController::kMaxDigits);
  OSStatus err = AddEventTypes(sizeof kHotKeyPresses / sizeof kHotKeyPresses[0], kHotKeyPresses);
  XAssert( err == 0 );
  for (int i = 1; i <= count; ++i) {
    UInt16 keyCode = 0, modifiers = 0;
    if (!SystemDefinedKeys::GetKeyCodeAndModifiersFromUniChar(UniChar('0' + i), keyCode, modifiers)) continue;
    Register(keyCode, modifiers, UInt32(i));
    // A digit typed with Shift, as on AZERTY, counts without it too.
    if (modifiers != 0) Register(keyCode, 0, UInt32(i));
  }
  Register(kEscapeKeyCode, 0, 0);
  mRawKeys = new RawKeys(this);
}

DuplicateMacroPaletteHotKey::~DuplicateMacroPaletteHotKey() {
  delete mRawKeys;
  for (EventHotKeyRef hotKey : mHotKeys) UnregisterEventHotKey(hotKey);
}

void DuplicateMacroPaletteHotKey::Register(UInt32 inKeyCode, UInt32 inModifiers, UInt32 inID) {
  mKeys.push_back({inKeyCode, inModifiers, inID});
  EventHotKeyRef ref = NULL;
  const EventHotKeyID id = {DuplicateMacroPaletteController::kHotKeySignature, inID};
  if (RegisterEventHotKey(inKeyCode, inModifiers, id, GetEventDispatcherTarget(), 0, &ref) == noErr && ref)
    mHotKeys.push_back(ref);
}

int DuplicateMacroPaletteHotKey::IDForKey(UInt32 inKeyCode, UInt32 inModifiers) const {
  const UInt32 modifiers = inModifiers & kModifierMask;
  for (const DigitKey& key : mKeys)
    if (key.keyCode == inKeyCode && key.modifiers == modifiers) return int(key.id);
  return -1;
}

OSStatus DuplicateMacroPaletteHotKey::HandleEvent(EventHandlerCallRef inCallRef, TCarbonEvent& inEvent) {
  if (inEvent.GetClass() != kEventClassKeyboard || inEvent.GetKind() != kEventHotKeyPressed)
    return TEventHandler::HandleEvent(inCallRef, inEvent);
  EventHotKeyID hotKeyID = {0, 0};
  const OSStatus result = inEvent.GetHotKeyIDParameter(kEventParamDirectObject, &hotKeyID);
  XAssert( result == 0 );
  if (result != noErr) return TEventHandler::HandleEvent(inCallRef, inEvent);
  if (hotKeyID.signature == DuplicateMacroPaletteController::kHotKeySignature) {
    DuplicateMacroPaletteController* controller = mController;
    // The controller may end this handler.
    qvcf::SafeCall("DuplicateMacroPaletteHotKey", [&] { controller->DigitPressed(hotKeyID.id); });
  }
  // Taken, whatever its signature: no other hot key runs while the chooser is open.
  return noErr;
}
