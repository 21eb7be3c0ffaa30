#include <gtest/gtest.h>

#include "CoreFoundation/CFQt.h"
#include "desktop/sim/SimKeymaps.h"
#include "support/SimulatedKeyboardTestSupport.h"
#include "Carbon/TextInputSources.h"
#include "Utility/SystemDefinedKeys.h"

namespace {

using SystemDefinedKeys::GetKeyCodeAndModifiersFromUniChar;
using SystemDefinedKeys::GetKeyCodeFromUniChar;

std::string Text(CFStringRef inString) {
  CFCS owned(inString);
  return QStringFromCFString(owned.Get()).toStdString();
}

struct Keystroke {
  UInt16 keyCode;
  UInt16 modifiers;
  bool operator==(const Keystroke&) const = default;
};

Keystroke KeystrokeOf(UniChar inCharacter) {
  Keystroke keystroke{0, 0};
  GetKeyCodeAndModifiersFromUniChar(inCharacter, keystroke.keyCode, keystroke.modifiers);
  return keystroke;
}

class SystemDefinedKeysTest : public SimulatedKeyboardTest {};

TEST_F(SystemDefinedKeysTest, UsLayoutCharactersAndKeystrokes) {
  for (UniChar c : {UniChar('v'), UniChar('V'), UniChar(22)}) EXPECT_EQ(GetKeyCodeFromUniChar(c), 9) << c;
  EXPECT_EQ(GetKeyCodeFromUniChar(0x263A), kNoKeyCode);

  const struct {
    UniChar character;
    Keystroke keystroke;
  } cases[] = {
      {'A', {0, shiftKey}},  {'1', {18, 0}},  // the main key, not keypad 83
      {'\n', {36, 0}},       {'\r', {36, 0}}, {'\t', {48, 0}},
      {'@', {19, shiftKey}}, {1, {0, controlKey}},
  };
  for (const auto& c : cases) EXPECT_EQ(KeystrokeOf(c.character), c.keystroke) << c.character;
  UInt16 key = 0, modifiers = 0;
  EXPECT_FALSE(GetKeyCodeAndModifiersFromUniChar(0x263A, key, modifiers));
  EXPECT_EQ(key, kNoKeyCode);

  EXPECT_EQ(SystemDefinedKeys::GetCommandUniCharFromKeyCode(0, '?'), 'A');
  EXPECT_EQ(SystemDefinedKeys::GetUniCharFromKeyCode(0, 0, false), 'a');
  EXPECT_EQ(SystemDefinedKeys::GetUniCharFromKeyCode(0, 0, true), 'A');
  EXPECT_EQ(SystemDefinedKeys::GetUniCharFromKeyCode(18, 0, true), '!');
  EXPECT_EQ(SystemDefinedKeys::GetCommandUniCharFromKeyCode(125, 0), 0xF701);
  EXPECT_EQ(SystemDefinedKeys::GetCommandUniCharFromKeyCode(255, '?'), '?');
  EXPECT_EQ(SystemDefinedKeys::GetNumberPadChar(83), '1');
  EXPECT_EQ(SystemDefinedKeys::GetNumberPadChar(18), 0);
}

TEST_F(SystemDefinedKeysTest, GermanLayoutTypesThirdLevelCharactersWithTheLevelThreeKey) {
  UseLayout(qvdesktop::sim::GermanKeymap());
  const struct {
    UniChar character;
    Keystroke keystroke;
  } cases[] = {
      {'z', {16, 0}},
      {'y', {6, 0}},
      {0x00FC, {33, 0}},         // ü
      {0x00DC, {33, shiftKey}},  // Ü
      {'@', {12, kLevelThreeModifier}},
      {0x20AC, {14, kLevelThreeModifier}},  // €
      {'"', {19, shiftKey}},
  };
  for (const auto& c : cases) EXPECT_EQ(KeystrokeOf(c.character), c.keystroke) << c.character;
  EXPECT_EQ(GetKeyCodeFromUniChar('z'), 16);
  EXPECT_EQ(Text(SystemDefinedKeys::CopyKeyName(16, true)), "Z");
  // Dead keys read without their dead-key state: the accent itself names and types them.
  EXPECT_EQ(Text(SystemDefinedKeys::CopyKeyName(24, true)), "\u00b4");
  EXPECT_EQ(Text(SystemDefinedKeys::CopyKeyName(50, true)), "^");
  EXPECT_EQ(KeystrokeOf('`'), (Keystroke{24, shiftKey}));
  UInt32 deadKeyState = 0;
  UniCharCount length = 1;
  UniChar unit = 0;
  const auto* layout = reinterpret_cast<const UCKeyboardLayout*>("de");
  ASSERT_EQ(UCKeyTranslate(layout, 24, kUCKeyActionDown, 0, 0, 0, &deadKeyState, 1, &length, &unit), noErr);
  EXPECT_EQ(length, 0u);
  EXPECT_NE(deadKeyState, 0u);
  ASSERT_EQ(UCKeyTranslate(layout, 16, kUCKeyActionDown, 0, 0, 0, &deadKeyState, 1, &length, &unit), noErr);
  EXPECT_EQ(deadKeyState, 0u);
  EXPECT_EQ(unit, 'z');
  // Only a to z are written upper-case.
  EXPECT_EQ(Text(SystemDefinedKeys::CopyKeyName(33, true)), "\u00fc");
}

TEST_F(SystemDefinedKeysTest, AnAccentOnlyADeadKeyGivesIsTypedWithWhatMakesItStandAlone) {
  UseLayout(qvdesktop::sim::GermanKeymap());
  constexpr UInt16 kNone = static_cast<UInt16>(kNoKeyCode);
  const struct {
    UniChar character;
    Keystroke keystroke;
    Keystroke finish;
  } cases[] = {
      {'^', {50, 0}, {49, 0}},                // dead circumflex, then space
      {'`', {24, shiftKey}, {49, 0}},         // dead grave
      {0x00B4, {24, 0}, {24, 0}},             // dead acute twice: with space it composes '
      {'a', {0, 0}, {kNone, 0}},
      {'~', {30, kLevelThreeModifier}, {kNone, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KeystrokeOf(c.character), c.keystroke) << c.character;
    Keystroke finish{0, 0};
    EXPECT_EQ(SystemDefinedKeys::GetDeadKeyFinishForUniChar(c.character, finish.keyCode, finish.modifiers),
              c.finish.keyCode != kNone)
        << c.character;
    EXPECT_EQ(finish, c.finish) << c.character;
  }
}

TEST_F(SystemDefinedKeysTest, KeyNames) {
  const struct {
    UInt32 keyCode;
    bool isLong;
    const char* name;
  } cases[] = {
      {122, true, "F1"},        {90, false, "F20"},
      {76, true, "Enter"},  // keypad Enter is no keypad-table key
      {71, true, "Clear"},      {83, true, "Keypad 1"},    {83, false, "[1]"},       {75, true, "Keypad /"},
      {48, false, "\u21e5"},    {36, true, "Return"},      {53, true, "Escape"},     {49, true, "Space"},
      {51, true, "Delete"},     {115, true, "Home"},       {121, true, "Page Down"},
      {114, true, "Help"},      {123, true, "Left Arrow"}, {126, false, "\u2191"},   {0, true, "A"},
      {kNoKeyCode, true, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Text(SystemDefinedKeys::CopyKeyName(c.keyCode, c.isLong)), c.name) << c.keyCode;

  // Only the low 8 bits of a larger code count: 300 is key 44.
  EXPECT_EQ(Text(SystemDefinedKeys::CopyKeyName(300, true)), "/");
  EXPECT_EQ(LogLinesWith("Assertion Failed: inHKCode <= 0xFF").size(), 1u);
}

TEST_F(SystemDefinedKeysTest, ModifierSymbolsAndHotKeyTexts) {
  const struct {
    UInt32 modifiers;
    const char* text;
  } cases[] = {
      {0, ""},
      {cmdKey | shiftKey, "\u21e7+\u2318 "},
      {controlKey | optionKey | shiftKey | cmdKey | alphaLock, "\u2303+\u2325+\u21e7+\u2318 "},
      {optionKey, "\u2325 "},
  };
  for (const auto& c : cases) EXPECT_EQ(Text(SystemDefinedKeys::CopyModifiersString(c.modifiers)), c.text);
  EXPECT_EQ(Text(SystemDefinedKeys::CopyHotKeyString(9, cmdKey, true)), "\u2318 V");
  EXPECT_EQ(Text(SystemDefinedKeys::CopyHotKeyString(48, controlKey | cmdKey, false)), "\u2303+\u2318 \u21e5");
  EXPECT_EQ(Text(SystemDefinedKeys::CopyHotKeyString(kNoKeyCode, cmdKey, true)), "");
}

TEST_F(SystemDefinedKeysTest, FunctionKeyTable) {
  const UInt16 codes[] = {122, 120, 99, 118, 96, 97, 98, 100, 101, 109, 103, 111, 105, 107, 113, 106, 64, 79, 80, 90};
  for (int number = 1; number <= 20; ++number) {
    EXPECT_EQ(SystemDefinedKeys::GetFKeyCode(number), codes[number - 1]);
    EXPECT_EQ(SystemDefinedKeys::GetFKeyNumber(codes[number - 1]), number);
    EXPECT_EQ(SystemDefinedKeys::GetCommandUniCharFromKeyCode(codes[number - 1], 0), 0xF704 + number - 1);
  }
  EXPECT_EQ(SystemDefinedKeys::GetFKeyCode(0), kNoKeyCode);
  EXPECT_EQ(SystemDefinedKeys::GetFKeyCode(21), kNoKeyCode);
  EXPECT_EQ(SystemDefinedKeys::GetFKeyNumber(0), 0);
}

TEST_F(SystemDefinedKeysTest, ALayoutSwitchIsNoticedFiveSecondsAfterTheLastCheck) {
  EXPECT_EQ(GetKeyCodeFromUniChar('z'), 6);
  mSim->Input().SetLayout(qvdesktop::sim::GermanKeymap());
  Settle(0.01);
  AdvanceTo(4.9);
  EXPECT_EQ(GetKeyCodeFromUniChar('z'), 6);
  AdvanceTo(5.1);
  EXPECT_EQ(GetKeyCodeFromUniChar('z'), 16);
}

TEST_F(SystemDefinedKeysTest, WithoutALayoutOnlyTheFixedKeysHaveCharactersAndTheNextLookupTriesAgain) {
  std::unique_ptr<qvdesktop::Desktop> desktop = qvdesktop::SetCurrentDesktop(nullptr);
  EXPECT_EQ(SystemDefinedKeys::GetCommandUniCharFromKeyCode(36, 0), 13);
  EXPECT_EQ(SystemDefinedKeys::GetCommandUniCharFromKeyCode(0, '?'), '?');
  EXPECT_EQ(GetKeyCodeFromUniChar('a'), kNoKeyCode);
  EXPECT_EQ(KeystrokeOf('\t'), (Keystroke{48, 0}));
  EXPECT_EQ(Text(SystemDefinedKeys::CopyKeyName(0, true)), "?");

  qvdesktop::SetCurrentDesktop(std::move(desktop));
  EXPECT_EQ(GetKeyCodeFromUniChar('a'), 0);
}

TEST_F(SystemDefinedKeysTest, TheLayoutCheckIsLogged) {
  SetDebugPreference("<string>Keycode</string>");
  XLogResetDebugLevelForTesting();
  GetKeyCodeFromUniChar('a');
  EXPECT_EQ(LogLinesWith("KLGetKeyboardLayoutProperty name gives us, changed is 1").size(), 1u);
  EXPECT_EQ(LogLinesWith("Got uchrData").size(), 1u);
  EXPECT_EQ(LogLinesWith("Map Keycode 9 -> ch 86").size(), 1u);
}

}  // namespace
