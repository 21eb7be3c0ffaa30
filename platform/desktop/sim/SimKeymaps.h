// Two keyboard layouts for the simulated desktop, us and de, with the characters the xkb
// layouts of those names give: enough of each to stand for the real ones in tests.
#pragma once

#include <array>
#include <map>

#include "desktop/Desktop.h"

namespace qvdesktop::sim {

struct SimKeymap {
  KeyboardLayout layout;
  uint16_t levelThreeKey = 32767;
  // Per Mac key code: plain, shift, third level, shift and third level; 0 for none or a dead key.
  std::map<uint16_t, std::array<char32_t, 4>> keys;
  // The dead keys, by the same levels: the spacing form of their accent.
  std::map<uint16_t, std::array<char32_t, 4>> deadKeys;
};

const SimKeymap& UsKeymap();
const SimKeymap& GermanKeymap();

// What the key gives with shift, control and the third level (as xkb: control turns @ to ~ and
// the letters into control characters; the third level is the base level where it is empty).
char32_t SimCharacter(const SimKeymap& inKeymap, uint16_t inMacKey, bool inShift, bool inControl, bool inLevelThree,
                      bool inCapsLock);

// The accent of a dead key at that level, or 0.
char32_t SimDeadKeyAccent(const SimKeymap& inKeymap, uint16_t inMacKey, bool inShift, bool inLevelThree);

// How the accent of that dead key is typed alone, as the compose rules of the C and en_US.UTF-8
// locales give it: acute and diaeresis by the dead key twice (with space they compose ' and "),
// the others with space.
DeadKeyFinish SimFinishOfDeadKey(const SimKeymap& inKeymap, uint16_t inMacKey, bool inShift, bool inLevelThree);

}  // namespace qvdesktop::sim
