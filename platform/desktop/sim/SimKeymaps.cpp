#include "desktop/sim/SimKeymaps.h"

namespace qvdesktop::sim {

namespace {

// Keys whose characters do not depend on the layout.
const std::map<uint16_t, char32_t> kFixedKeys = {
    {36, U'\r'}, {48, U'\t'}, {49, U' '}, {51, 0x08}, {53, 0x1b}, {76, U'\r'}, {65, U'.'}, {67, U'*'},
    {69, U'+'},  {75, U'/'},  {78, U'-'}, {81, U'='}, {82, U'0'}, {83, U'1'}, {84, U'2'}, {85, U'3'},
    {86, U'4'},  {87, U'5'},  {88, U'6'}, {89, U'7'}, {91, U'8'}, {92, U'9'},
};

// The letters on their Mac key codes, as they lie on a us keyboard.
const std::map<uint16_t, char32_t> kUsLetters = {
    {0, U'a'},  {1, U's'},  {2, U'd'},  {3, U'f'},  {4, U'h'},  {5, U'g'},  {6, U'z'},  {7, U'x'},  {8, U'c'},
    {9, U'v'},  {11, U'b'}, {12, U'q'}, {13, U'w'}, {14, U'e'}, {15, U'r'}, {16, U'y'}, {17, U't'}, {31, U'o'},
    {32, U'u'}, {34, U'i'}, {35, U'p'}, {37, U'l'}, {38, U'j'}, {40, U'k'}, {45, U'n'}, {46, U'm'},
};

SimKeymap MakeUs() {
  SimKeymap keymap;
  keymap.layout = {"us", "English (US)"};
  for (auto [key, letter] : kUsLetters) keymap.keys[key] = {letter, letter - 32, 0, 0};
  const std::map<uint16_t, std::pair<char32_t, char32_t>> others = {
      {18, {U'1', U'!'}}, {19, {U'2', U'@'}}, {20, {U'3', U'#'}},  {21, {U'4', U'$'}}, {23, {U'5', U'%'}},
      {22, {U'6', U'^'}}, {26, {U'7', U'&'}}, {28, {U'8', U'*'}},  {25, {U'9', U'('}}, {29, {U'0', U')'}},
      {27, {U'-', U'_'}}, {24, {U'=', U'+'}}, {33, {U'[', U'{'}},  {30, {U']', U'}'}}, {41, {U';', U':'}},
      {39, {U'\'', U'"'}}, {42, {U'\\', U'|'}}, {43, {U',', U'<'}}, {47, {U'.', U'>'}}, {44, {U'/', U'?'}},
      {50, {U'`', U'~'}}, {10, {U'<', U'>'}},
  };
  for (auto [key, pair] : others) keymap.keys[key] = {pair.first, pair.second, 0, 0};
  return keymap;
}

SimKeymap MakeGerman() {
  SimKeymap keymap;
  keymap.layout = {"de", "German"};
  keymap.levelThreeKey = 61;  // AltGr
  for (auto [key, letter] : kUsLetters) keymap.keys[key] = {letter, letter - 32, 0, 0};
  keymap.keys[16] = {U'z', U'Z', 0, 0};
  keymap.keys[6] = {U'y', U'Y', 0, 0};
  keymap.keys[12] = {U'q', U'Q', U'@', 0};
  keymap.keys[14] = {U'e', U'E', U'€', 0};
  const std::map<uint16_t, std::array<char32_t, 4>> others = {
      {18, {U'1', U'!', 0, 0}},    {19, {U'2', U'"', 0, 0}},    {20, {U'3', U'§', 0, 0}},    {21, {U'4', U'$', 0, 0}},
      {23, {U'5', U'%', 0, 0}},    {22, {U'6', U'&', 0, 0}},    {26, {U'7', U'/', U'{', 0}}, {28, {U'8', U'(', U'[', 0}},
      {25, {U'9', U')', U']', 0}}, {29, {U'0', U'=', U'}', 0}}, {27, {U'ß', U'?', U'\\', 0}},
      {24, {0, 0, 0, 0}},  // dead acute and grave
      {33, {U'ü', U'Ü', 0, 0}},    {30, {U'+', U'*', U'~', 0}}, {41, {U'ö', U'Ö', 0, 0}},    {39, {U'ä', U'Ä', 0, 0}},
      {42, {U'#', U'\'', 0, 0}},   {43, {U',', U';', 0, 0}},    {47, {U'.', U':', 0, 0}},    {44, {U'-', U'_', 0, 0}},
      {50, {0, U'°', 0, 0}},  // dead circumflex
      {10, {U'<', U'>', U'|', 0}},
  };
  for (auto [key, characters] : others) keymap.keys[key] = characters;
  keymap.deadKeys[24] = {U'\u00b4', U'`', 0, 0};
  keymap.deadKeys[50] = {U'^', 0, 0, 0};
  return keymap;
}

}  // namespace

const SimKeymap& UsKeymap() {
  static const SimKeymap sKeymap = MakeUs();
  return sKeymap;
}

const SimKeymap& GermanKeymap() {
  static const SimKeymap sKeymap = MakeGerman();
  return sKeymap;
}

namespace {

// The third level counts only on a key that has one; elsewhere the base levels stand.
size_t LevelIndex(const std::array<char32_t, 4>& inLevels, bool inShift, bool inLevelThree) {
  return (inShift ? 1 : 0) + (inLevelThree && (inLevels[2] || inLevels[3]) ? 2 : 0);
}

}  // namespace

char32_t SimDeadKeyAccent(const SimKeymap& inKeymap, uint16_t inMacKey, bool inShift, bool inLevelThree) {
  auto key = inKeymap.deadKeys.find(inMacKey);
  return key == inKeymap.deadKeys.end() ? 0 : key->second[LevelIndex(key->second, inShift, inLevelThree)];
}

DeadKeyFinish SimFinishOfDeadKey(const SimKeymap& inKeymap, uint16_t inMacKey, bool inShift, bool inLevelThree) {
  const char32_t accent = SimDeadKeyAccent(inKeymap, inMacKey, inShift, inLevelThree);
  if (!accent) return DeadKeyFinish::None;
  return accent == U'\u00b4' || accent == U'\u00a8' ? DeadKeyFinish::Again : DeadKeyFinish::Space;
}

char32_t SimCharacter(const SimKeymap& inKeymap, uint16_t inMacKey, bool inShift, bool inControl, bool inLevelThree,
                      bool inCapsLock) {
  char32_t character = 0;
  if (auto fixed = kFixedKeys.find(inMacKey); fixed != kFixedKeys.end()) {
    character = fixed->second;
  } else if (auto key = inKeymap.keys.find(inMacKey); key != inKeymap.keys.end()) {
    const auto& levels = key->second;
    size_t level = LevelIndex(levels, inShift, inLevelThree);
    character = levels[level];
    bool letter = levels[0] >= U'a' && levels[0] <= U'z';
    if (inCapsLock && letter && level < 2) character = inShift ? levels[0] : levels[1];
  }
  if (inControl && ((character >= U'@' && character < 0x7f) || character == U' ')) character &= 0x1f;
  return character;
}

}  // namespace qvdesktop::sim
