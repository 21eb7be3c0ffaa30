// The fixed key tables, the same on every layout: function keys, the keypad's characters and
// the characters of the special keys, which the layout is never asked for.
#pragma once

#include "CoreFoundation/CFBase.h"

namespace SystemDefinedKeyTables {

// The key code of F1 to F20 for 1 to 20; kNoKeyCode otherwise.
UInt16 FunctionKeyCode(int inNumber);
// 1 to 20 for a function key, 0 otherwise.
int FunctionKeyNumber(UInt16 inKeyCode);
// What a keypad key types; 0 for other keys (keypad Enter and Clear are none of them).
UniChar KeypadCharacter(UInt16 inKeyCode);
// The character of Return, Tab, Space, Delete, Escape, Clear, Help, the navigation keys, the
// arrows and the function keys; 0 for a key whose character the layout gives.
UniChar FixedCharacter(UInt16 inKeyCode);

}  // namespace SystemDefinedKeyTables
