// Keys and characters of the current keyboard layout: which character a key code gives, which
// key and modifiers type a character, the names of keys and the symbols of modifier sets shown
// in menus, palettes and alerts, the fixed function-key and keypad tables, and the posting of
// the system-defined keys (media keys, eject). The tables are built from the layout on first
// use and rebuilt when the layout has changed, checked at most every 5 seconds.
#pragma once

#include "CoreFoundation/CFBase.h"
#include "CoreFoundation/CFString.h"
#include "IOKit/IOHIDSystem.h"

// No key, throughout the system.
inline constexpr UInt32 kNoKeyCode = 32767;

// Option as the layout's third level (AltGr) when typing a character. The Mac's option key is
// both; on Linux the third level has a key of its own, so the keystrokes that type characters
// carry the right-option bit for it, which no hot key keeps. Posting presses the layout's
// third-level key for it.
inline constexpr UInt32 kLevelThreeModifier = 0x4000;

namespace SystemDefinedKeys {

// The key codes index 256-entry tables: callers pass 0 to 255.
// The shifted character, or the lower-cased plain one; the default when that is 0.
UniChar GetUniCharFromKeyCode(UInt16 inKeyCode, UniChar inDefault, bool inShifted);
// What the key gives with command held, letters a to z upper-case; the default when 0.
UniChar GetCommandUniCharFromKeyCode(UInt16 inKeyCode, UniChar inDefault);
// kNoKeyCode when no key gives the character.
UInt16 GetKeyCodeFromUniChar(UniChar inCharacter);
// Whether a keystroke types the character; outKeyCode is kNoKeyCode when none does.
bool GetKeyCodeAndModifiersFromUniChar(UniChar inCharacter, UInt16& outKeyCode, UInt16& outModifiers);
// When that keystroke is a dead key (the character is its accent and no key types it alone):
// true, with the keystroke typed after it so that the accent stands alone.
bool GetDeadKeyFinishForUniChar(UniChar inCharacter, UInt16& outKeyCode, UInt16& outModifiers);
// The keypad character of a keypad key, else 0.
UniChar GetNumberPadChar(UInt16 inKeyCode);
// The key code of F1 to F20 for 1 to 20, else kNoKeyCode.
UInt16 GetFKeyCode(int inNumber);
// 1 to 20 for a function key, else 0.
int GetFKeyNumber(UInt16 inKeyCode);

// New strings the caller releases.
CFStringRef CopyModifiersString(UInt32 inModifiers);
CFStringRef CopyKeyName(UInt32 inHKCode, bool inLong);
// The modifiers' symbols and the key's name; the empty string for kNoKeyCode.
CFStringRef CopyHotKeyString(UInt32 inKeyCode, UInt32 inModifiers, bool inLong);

// The connection to the HID system service, opened on first use and kept; 0 while it cannot
// be opened.
io_connect_t GetHIDSystemConnection();
// 0 eject, 1 mute, 2 volume up, 3 volume down, 4 brightness up, 5 brightness down.
void PostSystemKey(int inKey);

// Test hook: the next lookup reads the layout again, however recently it was checked.
void ForgetLayoutForTesting();

}  // namespace SystemDefinedKeys
