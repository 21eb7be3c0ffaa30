// The current keyboard layout in the shapes of Text Input Sources and Unicode key translation.
// The input source is the xkb layout the desktop types with ("us", "de(nodeadkeys)"); its
// key-layout data names that layout, and UCKeyTranslate reads the characters of keys from the
// desktop's keymap. Without a desktop there is no current layout.
#pragma once

#include "CoreFoundation/CFBase.h"
#include "CoreFoundation/CFString.h"

typedef const struct __TISInputSource* TISInputSourceRef;
typedef UInt32 UniCharCount;
// The bytes of a layout's key-layout data.
struct UCKeyboardLayout;

// CFStringRef: the layout's name as setxkbmap gives it; absent when the desktop names none.
extern const CFStringRef kTISPropertyInputSourceID;
// CFDataRef: the layout's key-layout data.
extern const CFStringRef kTISPropertyUnicodeKeyLayoutData;

// NULL when there is no desktop to ask. The caller releases it.
TISInputSourceRef TISCopyCurrentKeyboardLayoutInputSource();
// Borrowed from the source; NULL for a property it does not have.
void* TISGetInputSourceProperty(TISInputSourceRef inSource, CFStringRef inPropertyKey);

enum : UInt16 { kUCKeyActionDown = 0, kUCKeyActionUp = 1, kUCKeyActionAutoKey = 2, kUCKeyActionDisplay = 3 };
enum : OptionBits { kUCKeyTranslateNoDeadKeysMask = 1 };
enum : OSStatus { kUCOutputBufferTooSmall = -25340 };

// inModifierKeyState is the Carbon modifier mask shifted right by 8. Option, as the left or
// the right key, is the layout's third level (AltGr); command never changes the character.
// Keypad keys give their digits and symbols, and keypad Enter gives ETX (3), as on the keyboards
// the key codes come from. A dead key gives its accent's spacing character (´) with
// kUCKeyTranslateNoDeadKeysMask; without it, nothing and a non-zero dead-key state. A dead-key
// state given in is not composed with the key: it is cleared and the key's own character given.
OSStatus UCKeyTranslate(const UCKeyboardLayout* inKeyLayout, UInt16 inVirtualKeyCode, UInt16 inKeyAction,
                        UInt32 inModifierKeyState, UInt32 inKeyboardType, OptionBits inKeyTranslateOptions,
                        UInt32* ioDeadKeyState, UniCharCount inMaxStringLength, UniCharCount* outActualStringLength,
                        UniChar outUnicodeString[]);

// The keyboard type that UCKeyTranslate is given; every layout here has one kind of keyboard.
UInt8 LMGetKbdType();

namespace qvtis {
// The key that selects the layout's third level (to type AltGr characters), 32767 for none.
UInt16 LevelThreeKeyCode();
// What is typed after the dead key inKeyCode with inModifierKeyState (as UCKeyTranslate takes
// it) so that its accent stands alone: space without modifiers, or the dead key once more.
// False when nothing does or the key is no dead key.
bool GetDeadKeyFinish(UInt16 inKeyCode, UInt32 inModifierKeyState, UInt16& outKeyCode, UInt32& outModifierKeyState);
}  // namespace qvtis
