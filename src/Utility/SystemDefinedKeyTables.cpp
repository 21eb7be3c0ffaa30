#include "Utility/SystemDefinedKeyTables.h"

#include <array>

#include "Utility/SystemDefinedKeys.h"

namespace {

constexpr UInt16 kFunctionKeyCodes[20] = {122, 120, 99, 118, 96, 97, 98, 100, 101, 109,
                                          103, 111, 105, 107, 113, 106, 64, 79, 80, 90};

// The private-use characters of the function keys start here, F1 first.
constexpr UniChar kFirstFunctionKeyCharacter = 0xF704;

const std::array<UInt8, 256>& KeypadTable() {
  static const std::array<UInt8, 256> sTable = [] {
    std::array<UInt8, 256> table{};
    table[65] = '.';
    table[67] = '*';
    table[69] = '+';
    table[75] = '/';
    table[78] = '-';
    table[81] = '=';
    for (UInt16 key = 82; key <= 89; ++key) table[key] = static_cast<UInt8>('0' + (key - 82));
    table[91] = '8';
    table[92] = '9';
    return table;
  }();
  return sTable;
}

}  // namespace

namespace SystemDefinedKeyTables {

UInt16 FunctionKeyCode(int inNumber) {
  return inNumber >= 1 && inNumber <= 20 ? kFunctionKeyCodes[inNumber - 1] : static_cast<UInt16>(kNoKeyCode);
}

int FunctionKeyNumber(UInt16 inKeyCode) {
  for (int i = 0; i < 20; ++i)
    if (kFunctionKeyCodes[i] == inKeyCode) return i + 1;
  return 0;
}

UniChar KeypadCharacter(UInt16 inKeyCode) { return inKeyCode < 256 ? KeypadTable()[inKeyCode] : 0; }

UniChar FixedCharacter(UInt16 inKeyCode) {
  switch (inKeyCode) {
    case 36: return 13;      // Return
    case 48: return 9;       // Tab
    case 49: return 32;      // Space
    case 51: return 0xF728;  // Delete
    case 53: return 27;      // Escape
    case 71: return 0xF73A;  // Clear
    case 114: return 0xF746; // Help
    case 115: return 0xF729; // Home
    case 116: return 0xF72C; // Page Up
    case 119: return 0xF72B; // End
    case 121: return 0xF72D; // Page Down
    case 123: return 0xF702; // Left
    case 124: return 0xF703; // Right
    case 125: return 0xF701; // Down
    case 126: return 0xF700; // Up
    default: break;
  }
  if (int number = FunctionKeyNumber(inKeyCode)) return static_cast<UniChar>(kFirstFunctionKeyCharacter + number - 1);
  return 0;
}

}  // namespace SystemDefinedKeyTables
