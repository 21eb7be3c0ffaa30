#include <gtest/gtest.h>

#include "CoreGraphics/CGEventStateCombining.h"
#include "Defines/ZXPreferenceKeys.h"
#include "XCAF/ZXPreferences.h"
#include "desktop/sim/SimKeymaps.h"
#include "support/SimulatedKeyboardTestSupport.h"
#include "Utility/UCGRemoteControl.h"
#include "support/NotificationTestSupport.h"

namespace {

using Strings = std::vector<std::string>;

class UCGRemoteControlTest : public SimulatedKeyboardTest {
 protected:
  void TearDown() override {
    for (UInt16 key = 0; key < 256; ++key) UCGRemoteControl::ForgetHeldKey(key);
    SimulatedKeyboardTest::TearDown();
  }
  // Keys the user holds, already taken by the server; the log starts after them.
  void Hold(std::initializer_list<UInt16> inKeys) {
    for (UInt16 key : inKeys) mSim->Input().PressKey(key);
    Settle();
    mSim->Log().Clear();
  }
};

TEST_F(UCGRemoteControlTest, AKeystrokePressesItsModifiersInTheFixedOrderAndReleasesThemInTheSameOrder) {
  RecordingObserver cleared;
  cleared.Observe("ZX_ClearTypedStringSequence");
  const struct {
    UInt32 modifiers;
    UInt16 key;
    Strings posted;
  } cases[] = {
      {cmdKey, 9, {"key 55 down", "key 9 down", "key 9 up", "key 55 up"}},
      {controlKey | optionKey | cmdKey | shiftKey, 40,
       {"key 56 down", "key 59 down", "key 58 down", "key 55 down", "key 40 down", "key 40 up", "key 56 up",
        "key 59 up", "key 58 up", "key 55 up"}},
      {kEditingShortcutModifiers, 9, {"key 59 down", "key 9 down", "key 9 up", "key 59 up"}},
      {0, 36, {"key 36 down", "key 36 up"}},
  };
  for (const auto& c : cases) {
    mSim->Log().Clear();
    SimulateKeystroke(c.modifiers, c.key, false);
    EXPECT_EQ(Posted(), c.posted) << c.modifiers;
  }
  Settle();
  EXPECT_EQ(cleared.mReceived.size(), 4u);
}

TEST_F(UCGRemoteControlTest, HeldKeysAreReleasedFirstOnlyWhenAsked) {
  // The key to post is released first in any case; others only with release held keys, and
  // never the key of a repeating hot key.
  const struct {
    bool releaseHeld;
    Strings posted;
  } cases[] = {
      {false, {"key 9 up", "key 9 down", "key 9 up"}},
      {true, {"key 1 up", "key 9 up", "key 9 down", "key 9 up"}},
  };
  for (const auto& c : cases) {
    Hold({0, 1, 9});
    UCGRemoteControl::AddHeldKey(0);
    SimulateKeystroke(0, 9, c.releaseHeld);
    EXPECT_EQ(Posted(), c.posted) << c.releaseHeld;
    mSim->Input().ReleaseKey(0);
    mSim->Input().ReleaseKey(1);
    Settle();
  }
}

TEST_F(UCGRemoteControlTest, TheUsersModifiersDoNotCombineWithAPostedKeystroke) {
  // The user still holds control and option of the hot key that started the macro.
  Hold({58, 59});
  SimulateKeystroke(controlKey, 9, false);
  EXPECT_EQ(Posted(), (Strings{"key 58 up", "key 59 up", "key 59 down", "key 9 down", "key 9 up", "key 59 up",
                               "key 58 down", "key 59 down"}));

  // Released for good when the keystroke releases the held keys.
  mSim->Log().Clear();
  SimulateKeystroke(0, 9, true);
  EXPECT_EQ(Posted(), (Strings{"key 58 up", "key 59 up", "key 9 down", "key 9 up"}));
}

TEST_F(UCGRemoteControlTest, AModifierTheUserLetsGoWhileAKeystrokeIsPostedIsNotPutBack) {
  Hold({58, 59});
  CGEnableEventStateCombining(false);
  mSim->Input().ReleaseKey(58);
  CGPostKeyboardEvent(0, 9, true);
  CGPostKeyboardEvent(0, 9, false);
  CGEnableEventStateCombining(true);
  EXPECT_EQ(Posted(), (Strings{"key 58 up", "key 59 up", "key 9 down", "key 9 up", "key 59 down"}));
  Settle();
  EXPECT_EQ(mSim->GetKeyboard().PressedKeys(), std::vector<uint16_t>{59});
}

TEST_F(UCGRemoteControlTest, TypingAThirdLevelCharacterPressesTheLevelThreeKey) {
  UseLayout(qvdesktop::sim::GermanKeymap());
  mSim->Log().Clear();
  SimulateKeystroke(kLevelThreeModifier | shiftKey, 12, false);
  EXPECT_EQ(Posted(), (Strings{"key 56 down", "key 61 down", "key 12 down", "key 12 up", "key 56 up", "key 61 up"}));
}

TEST_F(UCGRemoteControlTest, TypingAnAccentOfADeadKeyFinishesTheDeadKey) {
  UseLayout(qvdesktop::sim::GermanKeymap());
  const struct {
    UniChar character;
    Strings posted;
  } cases[] = {
      {'^', {"key 50 down", "key 50 up", "key 49 down", "key 49 up"}},
      {0x00B4, {"key 24 down", "key 24 up", "key 24 down", "key 24 up"}},
      {'a', {"key 0 down", "key 0 up"}},
  };
  for (const auto& c : cases) {
    mSim->Log().Clear();
    EXPECT_TRUE(SimulateTypedCharacter(c.character));
    Settle();
    EXPECT_EQ(Posted(), c.posted) << c.character;
  }
  mSim->Log().Clear();
  EXPECT_FALSE(SimulateTypedCharacter(0x263A));
  EXPECT_TRUE(Posted().empty());
}

TEST_F(UCGRemoteControlTest, TheKeystrokeDelayFollowsCommandAndThePreferences) {
  const struct {
    UInt32 modifiers;
    UInt16 key;
    float delay;
  } cases[] = {{cmdKey, 1, 0.15f}, {cmdKey, 123, 0.01f}, {cmdKey, 126, 0.01f}, {shiftKey, 0, 0.01f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(GetSimulateKeystrokeDelay(c.modifiers, c.key), c.delay) << c.key;
  ASSERT_TRUE(ZXPreferences::SetFloat(kPref_SimulateKeystrokeCommandKeyDelay, 0.3f));
  EXPECT_FLOAT_EQ(GetSimulateKeystrokeDelay(cmdKey, 1), 0.3f);
  ZXPreferences::Remove(kPref_SimulateKeystrokeCommandKeyDelay);
}

TEST_F(UCGRemoteControlTest, MovesAndClicks) {
  const struct {
    bool move;
    bool click;
    UInt32 modifiers;
    Strings posted;
    qvdesktop::Point pointerAfter;
  } cases[] = {
      {true, false, 0, {"warp 100,200"}, {100, 200}},
      // A click without moving: the pointer goes to the point for the click and comes back.
      {false, true, 0, {"warp 100,200", "button 1 down", "button 1 up", "warp 5,5"}, {5, 5}},
      {true, true, shiftKey, {"key 56 down", "warp 100,200", "button 1 down", "button 1 up", "key 56 up"}, {100, 200}},
  };
  for (const auto& c : cases) {
    mSim->GetInputPoster().WarpPointer({5, 5});
    mSim->Log().Clear();
    SimulateMouseMoveAndClick(c.modifiers, CGPointMake(100, 200), c.move, c.click);
    EXPECT_EQ(Posted(), c.posted) << c.move << c.click;
    EXPECT_EQ(mSim->GetInputPoster().PointerPosition(), c.pointerAfter);
  }
  mSim->Log().Clear();
  SimulateMouseMoveAndClick(0, CGPointMake(1, 1), false, false);
  EXPECT_EQ(LogLinesWith("Assertion Failed: inMove || inClick").size(), 1u);
  EXPECT_TRUE(Posted().empty());
}

TEST_F(UCGRemoteControlTest, SystemKeysArePostedOnceEach) {
  for (int key = 0; key <= 5; ++key) {
    mSim->Log().Clear();
    SystemDefinedKeys::PostSystemKey(key);
    EXPECT_EQ(Posted(), Strings{"system key " + std::to_string(key)});
  }
  mSim->Log().Clear();
  SystemDefinedKeys::PostSystemKey(6);
  SystemDefinedKeys::PostSystemKey(-1);
  EXPECT_TRUE(Posted().empty());
  EXPECT_EQ(LogLinesWith("Assertion Failed: false").size(), 2u);
}

}  // namespace
