// The window switcher's key table: the fixed keys, the window-key sets with their defaults, and
// auto-repeat, which moves the selection but never toggles a mark.
#include <gtest/gtest.h>

#include "Utility/ZXSwitcherWindowKeys.h"
#include "WindowSwitcher/WSKeyCommands.h"
#include "support/XFileTestSupport.h"

namespace {

class WSKeyCommandsTest : public XFileTest {
 protected:
  void SetUp() override {
    XFileTest::SetUp();
    ResetSwitcherWindowKeysForTesting();
  }
  void TearDown() override {
    ResetSwitcherWindowKeysForTesting();
    XFileTest::TearDown();
  }
};

TEST_F(WSKeyCommandsTest, EachKeyMeansOneCommand) {
  struct Case {
    UniChar character;
    bool repeat;
    bool shift;
    WSKeyCommand expected;
  };
  const Case cases[] = {
      {27, false, false, WSKeyCommand::CloseNow},
      {'.', false, false, WSKeyCommand::CloseNow},
      {9, false, false, WSKeyCommand::Advance},
      {9, false, true, WSKeyCommand::Retreat},
      {9, true, false, WSKeyCommand::Advance},  // holding Tab keeps advancing
      {25, false, false, WSKeyCommand::Retreat},
      {kPSDownArrow, false, false, WSKeyCommand::MoveDown},
      {kPSUpArrow, false, false, WSKeyCommand::MoveUp},
      {kPSRightArrow, false, false, WSKeyCommand::NextApplication},
      {kPSLeftArrow, false, false, WSKeyCommand::PreviousApplication},
      {13, false, false, WSKeyCommand::Commit},
      {3, false, false, WSKeyCommand::Commit},
      {'`', true, false, WSKeyCommand::Retreat},
      {'w', false, false, WSKeyCommand::ToggleClose},
      {'W', false, false, WSKeyCommand::ToggleClose},  // the sets ignore case
      {'w', true, false, WSKeyCommand::None},          // a held close key toggles once
      {'m', false, false, WSKeyCommand::ToggleMinimize},
      {'m', true, false, WSKeyCommand::None},
      {'c', false, false, WSKeyCommand::SelectCurrent},
      {'2', false, false, WSKeyCommand::SelectDigit},
      {'9', false, false, WSKeyCommand::SelectDigit},
      {'0', false, false, WSKeyCommand::None},
      {'2', true, false, WSKeyCommand::None},
      {'z', false, false, WSKeyCommand::None},
  };
  for (const Case& c : cases) {
    PSKeyPress key;
    key.character = c.character;
    key.repeat = c.repeat;
    key.shift = c.shift;
    EXPECT_EQ(WSCommandForKey(key), c.expected) << "character " << c.character << " repeat " << c.repeat;
  }
}

TEST_F(WSKeyCommandsTest, TheWindowKeySetsComeFromThePreferences) {
  LoadSwitcherWindowKeys();  // the first load writes the defaults and their version
  SetSwitcherWindowKeyPreference(kWindowCloseKey, QStringLiteral("x"));
  SetSwitcherWindowKeyPreference(kNextKey, QStringLiteral("n"));
  ResetSwitcherWindowKeysForTesting();  // read again, as the next engine start does
  PSKeyPress key;
  key.character = 'x';
  EXPECT_EQ(WSCommandForKey(key), WSKeyCommand::ToggleClose);
  key.character = 'w';
  EXPECT_EQ(WSCommandForKey(key), WSKeyCommand::None);
  key.character = 'N';
  key.repeat = true;
  EXPECT_EQ(WSCommandForKey(key), WSKeyCommand::Advance);
}

}  // namespace
