// What each key means to the program switcher with the default window keys: in an icon array
// and in the cover flow, pressed and repeated, with and without shift.
#include <gtest/gtest.h>

#include "ProgramSwitcher/PSKeyCommands.h"
#include "support/SwitcherWindowKeysTestSupport.h"

namespace {

class PSKeyCommandsTest : public SwitcherWindowKeysTest {};

TEST_F(PSKeyCommandsTest, EachKeyGivesItsCommandInTheViewShown) {
  using C = PSKeyCommand;
  enum View { Icons, Flow };
  const struct {
    View view;
    UniChar character;
    bool repeat, shift;
    C command;
  } cases[] = {
      {Icons, 27, false, false, C::CloseNow},
      {Flow, '.', false, false, C::CloseNow},
      {Icons, 9, false, false, C::Advance},
      {Icons, 9, false, true, C::Retreat},
      {Icons, 9, true, false, C::Advance},  // a held Tab keeps moving
      {Icons, 25, false, false, C::Retreat},
      {Icons, kPSDownArrow, false, false, C::MoveDown},
      {Flow, kPSLeftArrow, true, false, C::MoveLeft},
      {Icons, 13, false, false, C::Commit},
      {Icons, 3, false, false, C::Commit},
      {Icons, 'q', false, false, C::ToggleQuit},
      {Icons, 'Q', false, false, C::ToggleQuit},  // sets ignore case
      {Icons, 0x7F, false, false, C::ToggleQuit},
      {Icons, 'q', true, false, C::None},  // a repeat never toggles a mark
      {Icons, 'h', true, false, C::None},
      {Icons, 'z', false, false, C::ToggleLaunch},
      {Icons, 'h', false, false, C::ToggleShowHide},
      {Icons, 'd', false, false, C::DisplaySelection},
      {Icons, 'a', false, false, C::ToggleShowLaunchable},
      {Icons, 'j', false, false, C::ToggleShowRecent},
      {Icons, 'e', false, false, C::ToggleShowExcluded},
      {Icons, 'f', false, false, C::SelectFinder},
      {Icons, '=', false, false, C::SelectCurrent},
      {Icons, 'k', false, false, C::ForceQuit},
      {Icons, 'i', false, false, C::GetInfo},
      {Icons, 'r', false, false, C::Reveal},
      {Icons, '`', false, false, C::Retreat},
      {Icons, '`', true, false, C::Retreat},
      {Icons, '3', false, false, C::SelectDigit},
      {Icons, '0', false, false, C::None},
      {Icons, 'x', false, false, C::None},
      // In the cover flow letters and digits type ahead; the marks of the icon arrays are off
      // there, the other keys keep their meaning.
      {Flow, 'q', false, false, C::TypeAhead},
      {Flow, 'd', false, false, C::TypeAhead},
      {Flow, '3', false, false, C::TypeAhead},
      {Flow, 0x7F, false, false, C::TypeAhead},
      {Flow, '`', false, false, C::Retreat},
      {Flow, '=', false, false, C::SelectCurrent},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.view == Flow ? "cover flow, " : "icons, ") << "character " << c.character
                                    << (c.repeat ? " repeated" : "") << (c.shift ? " with shift" : ""));
    EXPECT_EQ(PSCommandForKey({c.character, c.repeat, c.shift}, c.view == Flow), c.command);
  }
}

TEST_F(PSKeyCommandsTest, FunctionKeysAreReadByKeyCodeAndOtherKeysByWhatTheyType) {
  EXPECT_EQ(PSCharacterOfKey(53, 0), 27);
  EXPECT_EQ(PSCharacterOfKey(48, U'\t'), 9);
  EXPECT_EQ(PSCharacterOfKey(126, 0), kPSUpArrow);
  EXPECT_EQ(PSCharacterOfKey(51, 0), 0x7F);
  EXPECT_EQ(PSCharacterOfKey(12, U'q'), u'q');
  EXPECT_EQ(PSCharacterOfKey(12, U'é'), u'é');
  EXPECT_EQ(PSCharacterOfKey(12, U'\U0001F600'), 0);  // beyond one UTF-16 unit: no command
  EXPECT_EQ(PSCharacterOfKey(12, 0), 0);
}

}  // namespace
