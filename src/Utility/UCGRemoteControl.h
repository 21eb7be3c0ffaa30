// Input posted as if the user typed or clicked: one keystroke with modifiers, a mouse move
// and/or left click with modifiers, and the pause callers leave after a keystroke. Posting never
// waits. Around every keystroke the typed-string triggers forget what was typed and the
// engine's own hot keys on that combination are set aside, so that the engine never triggers
// itself.
#pragma once

#include "CoreFoundation/CFBase.h"
#include "CoreGraphics/CGEventPosting.h"

namespace UCGRemoteControl {

// The keys of hot-key triggers that are repeating at the moment: a keystroke that releases the
// held keys first spares them.
void AddHeldKey(UInt16 inKeyCode);
void ForgetHeldKey(UInt16 inKeyCode);
bool IsKeyHeld(UInt16 inKeyCode);

// The hot-key trigger manager, which sets its hot keys aside around every posted keystroke. It
// lives above this module and makes itself known here.
class HotKeySetAside {
 public:
  virtual void TempDisableMatchingHotKeys(const UInt32& inModifiers, const UInt16& inKeyCode,
                                          UInt32& outReenableID) = 0;
  virtual void TempReenableMatchingHotKeys(const UInt32& inReenableID) = 0;

 protected:
  ~HotKeySetAside() = default;
};
// NULL when there is none (the editor, which registers no hot keys).
void SetHotKeySetAside(HotKeySetAside* inSetAside);

}  // namespace UCGRemoteControl

// Carbon modifiers; kLevelThreeModifier presses the layout's third-level key. With inReleaseHeldKeys
// every key that is down, but for the held keys of repeating hot keys, is released first; the key
// to be posted is released first in any case.
void SimulateKeystroke(UInt32 inModifiers, UInt16 inKeyCode, bool inReleaseHeldKeys);
// Types one character of text with the keystroke of the current layout that types it; a
// character only a dead key gives is followed by what makes the accent stand alone, so that it
// appears and the next character stays as it is. False when no keystroke types it.
bool SimulateTypedCharacter(UniChar inCharacter);
// At least one of inMove and inClick.
void SimulateMouseMoveAndClick(UInt32 inModifiers, CGPoint inPoint, bool inMove, bool inClick);
// Seconds: SimulateKeystrokeCommandKeyDelay with command on a key other than an arrow, else
// SimulateKeystrokeDelay.
float GetSimulateKeystrokeDelay(UInt32 inModifiers, UInt16 inKeyCode);
