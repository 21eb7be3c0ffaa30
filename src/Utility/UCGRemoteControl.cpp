#include "Utility/UCGRemoteControl.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <vector>

#include "CoreGraphics/CGEventStateCombining.h"
#include "Carbon/CarbonEvents.h"
#include "Defines/ZXPreferenceKeys.h"
#include "XCAF/ZXPreferences.h"
#include "HIFramework/TEventHandler.h"
#include "Carbon/TextInputSources.h"
#include "Utility/SystemDefinedKeys.h"
#include "CFMethods/XAssert.h"
#include "XCAF/XErrorHandler.h"
#include "XCAF/XNotificationCenter.h"

namespace {

// Stands for the third level among the event flags (the Mac's right-option device bit).
constexpr UInt64 kLevelThreeFlag = 0x40;
constexpr CGKeyCode kOptionKeyCode = 58;

struct ModifierKey {
  CGKeyCode keyCode;  // kNoKeyCode: the layout's third-level key
  UInt64 flag;
};

// Pressed in this order, and released in the same order.
constexpr ModifierKey kModifierKeys[] = {
    {56, kCocoaShiftKeyMask},
    {59, kCocoaControlKeyMask},
    {kOptionKeyCode, kCocoaAlternateKeyMask},
    {static_cast<CGKeyCode>(kNoKeyCode), kLevelThreeFlag},
    {55, kCocoaCommandKeyMask},
};

std::set<UInt16> gHeldKeys;
UCGRemoteControl::HotKeySetAside* gHotKeySetAside = NULL;

UInt64 EventFlagsOf(UInt32 inModifiers) {
  return CarbonToCocoaModifiers(inModifiers) | ((inModifiers & kLevelThreeModifier) ? kLevelThreeFlag : 0);
}

CGKeyCode KeyCodeOf(const ModifierKey& inKey) {
  if (inKey.keyCode != kNoKeyCode) return inKey.keyCode;
  // A layout without a third-level key has no third-level characters either.
  const UInt16 levelThree = qvtis::LevelThreeKeyCode();
  return levelThree != kNoKeyCode ? levelThree : kOptionKeyCode;
}

void PostModifierChange(UInt64 inFrom, UInt64 inTo) {
  for (const ModifierKey& key : kModifierKeys) {
    if ((inFrom & key.flag) == (inTo & key.flag)) continue;
    const CGKeyCode virtualKey = KeyCodeOf(key);
    if (inTo & key.flag)
      XAssertNoErr(CGPostKeyboardEvent( (CGCharCode)0, virtualKey, true ));
    else
      XAssertNoErr(CGPostKeyboardEvent( (CGCharCode)0, virtualKey, false ));
  }
}

void PostKeyEvent(UInt16 inKeyCode, bool inKeyDown) {
  const CGCharCode ch = static_cast<CGCharCode>(std::tolower(SystemDefinedKeys::GetCommandUniCharFromKeyCode(inKeyCode, 0)));
  XAssertNoErr(CGPostKeyboardEvent( ch, inKeyCode, inKeyDown ));
}

void SwitchEventStateCombiningOff() {
  const bool inEnableStateCombining = false;
  XAssertNoErr(::CGEnableEventStateCombining( inEnableStateCombining ));
  // X11 never holds the user's own input back after a posted event, so there is no
  // suppression interval to clear.
}

void SwitchEventStateCombiningOn() { XAssertNoErr(::CGEnableEventStateCombining( true )); }

}  // namespace

namespace UCGRemoteControl {

void AddHeldKey(UInt16 inKeyCode) { gHeldKeys.insert(inKeyCode); }
void ForgetHeldKey(UInt16 inKeyCode) { gHeldKeys.erase(inKeyCode); }
bool IsKeyHeld(UInt16 inKeyCode) { return gHeldKeys.count(inKeyCode) != 0; }

void SetHotKeySetAside(HotKeySetAside* inSetAside) { gHotKeySetAside = inSetAside; }

}  // namespace UCGRemoteControl

void SimulateKeystroke(UInt32 inModifiers, UInt16 inKeyCode, bool inReleaseHeldKeys) {
  XNotificationCenter::PostNotification(CFSTR("ZX_ClearTypedStringSequence"), NULL, true);
  UInt32 reenableID = 0;
  UCGRemoteControl::HotKeySetAside* setAside = gHotKeySetAside;
  if (setAside) setAside->TempDisableMatchingHotKeys(inModifiers, inKeyCode, reenableID);
  const UInt64 flags = EventFlagsOf(inModifiers);

  // Read before combining goes off, which takes the user's modifier keys up for the server.
  const std::vector<CGKeyCode> down = qvcg::KeysDown();
  SwitchEventStateCombiningOff();
  for (UInt16 i = 0; i < 255; ++i) {
    if (std::find(down.begin(), down.end(), i) == down.end()) continue;
    if (i != inKeyCode && (!inReleaseHeldKeys || UCGRemoteControl::IsKeyHeld(i))) continue;
    // Released for good: a key that combining took up already stays up.
    if (qvcg::ForgetSuspendedKey(i)) continue;
    XAssertNoErr(CGPostKeyboardEvent( tolower(SystemDefinedKeys::GetCommandUniCharFromKeyCode( i, 0 )), i, false ));
  }
  PostModifierChange(0, flags);
  PostKeyEvent(inKeyCode, true);
  PostKeyEvent(inKeyCode, false);
  PostModifierChange(flags, 0);
  SwitchEventStateCombiningOn();

  if (setAside) setAside->TempReenableMatchingHotKeys(reenableID);
}

bool SimulateTypedCharacter(UniChar inCharacter) {
  UInt16 keyCode = 0, modifiers = 0;
  if (!SystemDefinedKeys::GetKeyCodeAndModifiersFromUniChar(inCharacter, keyCode, modifiers)) return false;
  SimulateKeystroke(modifiers, keyCode, false);
  UInt16 finishKeyCode = 0, finishModifiers = 0;
  if (SystemDefinedKeys::GetDeadKeyFinishForUniChar(inCharacter, finishKeyCode, finishModifiers))
    SimulateKeystroke(finishModifiers, finishKeyCode, false);
  return true;
}

void SimulateMouseMoveAndClick(UInt32 inModifiers, CGPoint inPoint, bool inMove, bool inClick) {
  XAssert( inMove || inClick );
  const UInt64 flags = EventFlagsOf(inModifiers);
  SwitchEventStateCombiningOff();
  PostModifierChange(0, flags);
  if (inMove && !inClick) {
    CGWarpMouseCursorPosition(inPoint);
    XLog("MouseMoveAndClick", CFSTR("Performaing mouse move to %f, %f"), inPoint.x, inPoint.y);
  } else if (inClick && !inMove) {
    XLog("MouseMoveAndClick", CFSTR("Performaing mouse click at x = %f, y = %f"), inPoint.x, inPoint.y);
    XAssertNoErr(CGPostMouseEvent( inPoint, false, 1, true ));
    XAssertNoErr(CGPostMouseEvent( inPoint, false, 1, false ));
  } else if (inMove && inClick) {
    XLog("MouseMoveAndClick", CFSTR("Performaing mouse move and click at %f, %f"), inPoint.x, inPoint.y);
    CGPostMouseEvent(inPoint, true, 1, true);
    CGPostMouseEvent(inPoint, false, 1, false);
  }
  PostModifierChange(flags, 0);
  SwitchEventStateCombiningOn();
}

float GetSimulateKeystrokeDelay(UInt32 inModifiers, UInt16 inKeyCode) {
  const bool arrowKey = inKeyCode >= 123 && inKeyCode <= 126;
  float delay = 0;
  if ((inModifiers & cmdKey) && !arrowKey)
    ZXPreferences::GetFloat(kPref_SimulateKeystrokeCommandKeyDelay, &delay, kDefault_SimulateKeystrokeCommandKeyDelay);
  else
    ZXPreferences::GetFloat(kPref_SimulateKeystrokeDelay, &delay, kDefault_SimulateKeystrokeDelay);
  return delay;
}
