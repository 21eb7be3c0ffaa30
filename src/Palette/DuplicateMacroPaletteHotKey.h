// The chooser's keys while it is open: the digit keys 1 to 9, found in the current keyboard
// layout (with and without Shift where the layout needs Shift for a digit), and Escape, as hot
// keys that take every hot key press of the engine; and the raw key presses, so that a digit
// counts even when the press that closes the chooser arrives before its hot key.
#pragma once

#include <vector>

#include "Carbon/EventHotKeys.h"
#include "HIFramework/TEventHandler.h"

class DuplicateMacroPaletteController;

class DuplicateMacroPaletteHotKey : public TEventHandler {
 public:
  // The first inCount (at most 9) places get digit keys.
  DuplicateMacroPaletteHotKey(DuplicateMacroPaletteController* inController, int inCount);
  ~DuplicateMacroPaletteHotKey() override;

  OSStatus HandleEvent(EventHandlerCallRef inCallRef, TCarbonEvent& inEvent) override;
  EventTargetRef GetEventTarget() override { return GetEventDispatcherTarget(); }

  struct DigitKey {
    UInt32 keyCode;
    UInt32 modifiers;
    UInt32 id;
  };
  // Every key combination that stands for a place or for Escape.
  const std::vector<DigitKey>& Keys() const { return mKeys; }
  // The place (1 to 9) or Escape (0) a pressed key stands for; -1 for any other.
  int IDForKey(UInt32 inKeyCode, UInt32 inModifiers) const;

 private:
  class RawKeys;

  void Register(UInt32 inKeyCode, UInt32 inModifiers, UInt32 inID);

  DuplicateMacroPaletteController* mController;
  std::vector<EventHotKeyRef> mHotKeys;
  std::vector<DigitKey> mKeys;
  RawKeys* mRawKeys;
};
