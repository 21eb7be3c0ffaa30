#include "desktop/MacKeyCodes.h"

#include <array>

namespace qvdesktop {

namespace {

// Mac key code -> evdev code. Where a PC keyboard has no key of that name, the key in the same
// place stands in: Help is Insert, keypad Clear is Num Lock, Kana and Eisu are the Korean
// language keys that the same HID usages give.
constexpr MacEvdevKey kTable[] = {
    {0, 30},     // A                  KEY_A
    {1, 31},     // S                  KEY_S
    {2, 32},     // D                  KEY_D
    {3, 33},     // F                  KEY_F
    {4, 35},     // H                  KEY_H
    {5, 34},     // G                  KEY_G
    {6, 44},     // Z                  KEY_Z
    {7, 45},     // X                  KEY_X
    {8, 46},     // C                  KEY_C
    {9, 47},     // V                  KEY_V
    {10, 86},    // ISO section        KEY_102ND
    {11, 48},    // B                  KEY_B
    {12, 16},    // Q                  KEY_Q
    {13, 17},    // W                  KEY_W
    {14, 18},    // E                  KEY_E
    {15, 19},    // R                  KEY_R
    {16, 21},    // Y                  KEY_Y
    {17, 20},    // T                  KEY_T
    {18, 2},     // 1                  KEY_1
    {19, 3},     // 2                  KEY_2
    {20, 4},     // 3                  KEY_3
    {21, 5},     // 4                  KEY_4
    {22, 7},     // 6                  KEY_6
    {23, 6},     // 5                  KEY_5
    {24, 13},    // =                  KEY_EQUAL
    {25, 10},    // 9                  KEY_9
    {26, 8},     // 7                  KEY_7
    {27, 12},    // -                  KEY_MINUS
    {28, 9},     // 8                  KEY_8
    {29, 11},    // 0                  KEY_0
    {30, 27},    // ]                  KEY_RIGHTBRACE
    {31, 24},    // O                  KEY_O
    {32, 22},    // U                  KEY_U
    {33, 26},    // [                  KEY_LEFTBRACE
    {34, 23},    // I                  KEY_I
    {35, 25},    // P                  KEY_P
    {36, 28},    // Return             KEY_ENTER
    {37, 38},    // L                  KEY_L
    {38, 36},    // J                  KEY_J
    {39, 40},    // '                  KEY_APOSTROPHE
    {40, 37},    // K                  KEY_K
    {41, 39},    // ;                  KEY_SEMICOLON
    {42, 43},    // backslash          KEY_BACKSLASH
    {43, 51},    // ,                  KEY_COMMA
    {44, 53},    // /                  KEY_SLASH
    {45, 49},    // N                  KEY_N
    {46, 50},    // M                  KEY_M
    {47, 52},    // .                  KEY_DOT
    {48, 15},    // Tab                KEY_TAB
    {49, 57},    // Space              KEY_SPACE
    {50, 41},    // `                  KEY_GRAVE
    {51, 14},    // Delete             KEY_BACKSPACE
    {53, 1},     // Escape             KEY_ESC
    {54, 126},   // right command      KEY_RIGHTMETA
    {55, 125},   // command            KEY_LEFTMETA
    {56, 42},    // shift              KEY_LEFTSHIFT
    {57, 58},    // caps lock          KEY_CAPSLOCK
    {58, 56},    // option             KEY_LEFTALT
    {59, 29},    // control            KEY_LEFTCTRL
    {60, 54},    // right shift        KEY_RIGHTSHIFT
    {61, 100},   // right option       KEY_RIGHTALT
    {62, 97},    // right control      KEY_RIGHTCTRL
    {64, 187},   // F17                KEY_F17
    {65, 83},    // keypad .           KEY_KPDOT
    {67, 55},    // keypad *           KEY_KPASTERISK
    {69, 78},    // keypad +           KEY_KPPLUS
    {71, 69},    // keypad Clear       KEY_NUMLOCK
    {72, 115},   // volume up          KEY_VOLUMEUP
    {73, 114},   // volume down        KEY_VOLUMEDOWN
    {74, 113},   // mute               KEY_MUTE
    {75, 98},    // keypad /           KEY_KPSLASH
    {76, 96},    // keypad Enter       KEY_KPENTER
    {78, 74},    // keypad -           KEY_KPMINUS
    {79, 188},   // F18                KEY_F18
    {80, 189},   // F19                KEY_F19
    {81, 117},   // keypad =           KEY_KPEQUAL
    {82, 82},    // keypad 0           KEY_KP0
    {83, 79},    // keypad 1           KEY_KP1
    {84, 80},    // keypad 2           KEY_KP2
    {85, 81},    // keypad 3           KEY_KP3
    {86, 75},    // keypad 4           KEY_KP4
    {87, 76},    // keypad 5           KEY_KP5
    {88, 77},    // keypad 6           KEY_KP6
    {89, 71},    // keypad 7           KEY_KP7
    {90, 190},   // F20                KEY_F20
    {91, 72},    // keypad 8           KEY_KP8
    {92, 73},    // keypad 9           KEY_KP9
    {93, 124},   // JIS yen            KEY_YEN
    {94, 89},    // JIS underscore     KEY_RO
    {95, 95},    // JIS keypad comma   KEY_KPJPCOMMA
    {96, 63},    // F5                 KEY_F5
    {97, 64},    // F6                 KEY_F6
    {98, 65},    // F7                 KEY_F7
    {99, 61},    // F3                 KEY_F3
    {100, 66},   // F8                 KEY_F8
    {101, 67},   // F9                 KEY_F9
    {102, 123},  // JIS Eisu           KEY_HANJA
    {103, 87},   // F11                KEY_F11
    {104, 122},  // JIS Kana           KEY_HANGEUL
    {105, 183},  // F13                KEY_F13
    {106, 186},  // F16                KEY_F16
    {107, 184},  // F14                KEY_F14
    {109, 68},   // F10                KEY_F10
    {110, 127},  // context menu       KEY_COMPOSE
    {111, 88},   // F12                KEY_F12
    {113, 185},  // F15                KEY_F15
    {114, 110},  // Help               KEY_INSERT
    {115, 102},  // Home               KEY_HOME
    {116, 104},  // Page Up            KEY_PAGEUP
    {117, 111},  // forward delete     KEY_DELETE
    {118, 62},   // F4                 KEY_F4
    {119, 107},  // End                KEY_END
    {120, 60},   // F2                 KEY_F2
    {121, 109},  // Page Down          KEY_PAGEDOWN
    {122, 59},   // F1                 KEY_F1
    {123, 105},  // left arrow         KEY_LEFT
    {124, 106},  // right arrow        KEY_RIGHT
    {125, 108},  // down arrow         KEY_DOWN
    {126, 103},  // up arrow           KEY_UP
};

constexpr size_t kMaxEvdev = 256;

struct Lookups {
  std::array<int32_t, 128> evdevForMac{};
  std::array<uint16_t, kMaxEvdev> macForEvdev{};
  Lookups() {
    evdevForMac.fill(-1);
    macForEvdev.fill(kNoKeyCode);
    for (const MacEvdevKey& row : kTable) {
      evdevForMac[row.macKey] = row.evdevCode;
      macForEvdev[row.evdevCode] = row.macKey;
    }
  }
};

const Lookups& Tables() {
  static const Lookups sTables;
  return sTables;
}

}  // namespace

std::span<const MacEvdevKey> MacEvdevKeyTable() { return kTable; }

std::optional<uint16_t> EvdevCodeForMacKey(uint16_t inMacKey) {
  if (inMacKey >= Tables().evdevForMac.size() || Tables().evdevForMac[inMacKey] < 0) return std::nullopt;
  return static_cast<uint16_t>(Tables().evdevForMac[inMacKey]);
}

uint16_t MacKeyForEvdevCode(uint16_t inEvdevCode) {
  return inEvdevCode < kMaxEvdev ? Tables().macForEvdev[inEvdevCode] : kNoKeyCode;
}

uint16_t EvdevCodeForSystemKey(SystemKey inKey) {
  switch (inKey) {
    case SystemKey::Eject: return 161;           // KEY_EJECTCD
    case SystemKey::Mute: return 113;            // KEY_MUTE
    case SystemKey::VolumeUp: return 115;        // KEY_VOLUMEUP
    case SystemKey::VolumeDown: return 114;      // KEY_VOLUMEDOWN
    case SystemKey::BrightnessUp: return 225;    // KEY_BRIGHTNESSUP
    case SystemKey::BrightnessDown: return 224;  // KEY_BRIGHTNESSDOWN
  }
  return 0;
}

}  // namespace qvdesktop
