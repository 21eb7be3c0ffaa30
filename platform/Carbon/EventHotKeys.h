// Hot-key registration in the Carbon Event Manager's shape, on the desktop's global hot keys.
// A registered hot key sends kEventHotKeyPressed and kEventHotKeyReleased events of class
// kEventClassKeyboard, with its EventHotKeyID as the direct object (typeEventHotKeyID), to the
// target it was registered on. The release comes for every press, whatever modifiers are still
// held; auto-repeated presses send nothing. The lock keys (Caps Lock, Num Lock, Scroll Lock) do not matter.
#pragma once

#include "CoreFoundation/CFString.h"
#include "Carbon/CarbonEvents.h"

struct OpaqueEventHotKeyRef;
typedef OpaqueEventHotKeyRef* EventHotKeyRef;

enum : OSStatus {
  eventHotKeyExistsErr = -9878,   // the combination is taken: by another program, or already by this one
  eventHotKeyInvalidErr = -9879,  // no key of the keyboard has that key code
};

// inHotKeyModifiers: cmdKey, shiftKey, optionKey and controlKey count, other bits are dropped.
// On failure *outRef is NULL and the status says why; eventInternalErr when there is no desktop.
OSStatus RegisterEventHotKey(UInt32 inHotKeyCode, UInt32 inHotKeyModifiers, EventHotKeyID inHotKeyID,
                             EventTargetRef inTarget, OptionBits inOptions, EventHotKeyRef* outRef);
OSStatus UnregisterEventHotKey(EventHotKeyRef inHotKey);

namespace qvhotkeys {
// The window manager's name, the likeliest holder of a taken combination; NULL when there is no
// desktop or it names no window manager. The caller releases it.
CFStringRef CopyWindowManagerName();
}  // namespace qvhotkeys
