// What each key means to the application launcher: the fixed keys, the arrows with and without
// a jump to the ends, the next and previous sets for characters that are not letters, and
// type-ahead for everything else; and when Option or Command make an arrow jump.
#include <gtest/gtest.h>

#include "ApplicationLauncher/ALKeyCommands.h"
#include "ProgramSwitcher/PSKeyCommands.h"
#include "support/SwitcherWindowKeysTestSupport.h"

namespace {

class ALKeyCommandsTest : public SwitcherWindowKeysTest {};

TEST_F(ALKeyCommandsTest, EachKeyGivesItsCommand) {
  // A letter and a digit in the next set show that only other characters move by the sets.
  LoadSwitcherWindowKeys();  // the first load writes the defaults
  SetSwitcherWindowKeyPreference(kNextKey, QStringLiteral("n]5"));
  ResetSwitcherWindowKeysForTesting();
  using C = ALKeyCommand;
  const struct {
    UniChar character;
    bool repeat, shift, bigArrow;
    C command;
  } cases[] = {
      {27, false, false, false, C::CloseNow},
      {'.', false, false, false, C::CloseNow},
      {9, false, false, false, C::Advance},
      {9, false, true, false, C::Retreat},
      {9, true, false, false, C::Advance},
      {25, false, false, false, C::Retreat},
      {kPSRightArrow, false, false, false, C::Advance},
      {kPSRightArrow, false, false, true, C::AdvanceToEnd},
      {kPSLeftArrow, true, false, false, C::Retreat},
      {kPSLeftArrow, false, false, true, C::RetreatToStart},
      {kPSUpArrow, false, false, true, C::None},
      {kPSDownArrow, false, false, false, C::None},
      {13, false, false, false, C::Commit},
      {3, false, false, false, C::Commit},
      {']', false, false, false, C::Advance},
      {']', true, false, false, C::Advance},
      {'5', false, false, false, C::Advance},
      {'`', false, false, false, C::Retreat},
      {'n', false, false, false, C::TypeAhead},
      {'N', false, false, false, C::TypeAhead},
      {'q', false, false, false, C::TypeAhead},  // the program switcher's quit key
      {'7', false, false, false, C::TypeAhead},
      {'q', true, false, false, C::None},
      {0, false, false, false, C::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "character " << c.character << (c.repeat ? " repeated" : "")
                                    << (c.shift ? " with shift" : "") << (c.bigArrow ? " jumping" : ""));
    EXPECT_EQ(ALCommandForKey({c.character, c.repeat, c.shift, c.bigArrow}), c.command);
  }
}

TEST_F(ALKeyCommandsTest, OptionOrCommandJumpOnlyWhileAllowed) {
  constexpr UInt32 kCommand = 0x0100, kOption = 0x0800, kControl = 0x1000, kShift = 0x0200;
  const struct {
    UInt32 modifiers;
    bool canOption, canCommand, jumps;
  } cases[] = {
      {kOption, true, true, true},   {kOption, false, true, false},   {kCommand, true, true, true},
      {kCommand, true, false, false}, {kCommand | kOption, false, true, true}, {kControl | kShift, true, true, false},
      {0, true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.modifiers << " " << c.canOption << c.canCommand);
    EXPECT_EQ(ALBigArrowMovement(c.modifiers, c.canOption, c.canCommand), c.jumps);
  }
}

}  // namespace
