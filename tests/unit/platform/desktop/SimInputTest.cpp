// Keys and buttons on the simulated desktop, with the X11 backend's order of things: the key
// state changes at once, delivery comes a moment later, to the monitor first and then to one of
// a hot key, the keyboard grab or the active window.
#include <gmock/gmock.h>

#include "desktop/MacKeyCodes.h"
#include "support/SimDesktopFixture.h"

namespace qvdesktop::sim {
namespace {

using ::testing::ElementsAre;

constexpr uint16_t kMacA = 0, kMacQ = 12, kMacY = 16, kMacZ = 6, kMac2 = 19, kMacSemicolon = 41, kMacV = 9;

class SimInputTest : public SimDesktopFixture {
 protected:
  void SetUp() override {
    mProgram = mSim.StartProgram("Typist", {"Typist"});
    Settle();
    mWindow = FirstWindowOf(mProgram);
  }
  void Post(uint16_t inKey, uint32_t inModifiers = 0) {
    InputPoster& poster = mSim.GetInputPoster();
    std::vector<uint16_t> keys;
    if (inModifiers & kModifierShift) keys.push_back(kMacKeyShift);
    if (inModifiers & kModifierOption) keys.push_back(mSim.GetKeyboard().LevelThreeKey());
    if (inModifiers & kModifierCommand) keys.push_back(kMacKeyCommand);
    for (uint16_t key : keys) poster.PostKey(key, true);
    poster.PostKey(inKey, true);
    poster.PostKey(inKey, false);
    for (uint16_t key : keys) poster.PostKey(key, false);
  }
  ProcessIdentity mProgram;
  WindowId mWindow = kNoWindow;
};

TEST_F(SimInputTest, CharactersAndPostedKeysFollowTheLayout) {
  Keyboard& keyboard = mSim.GetKeyboard();
  EXPECT_EQ(keyboard.Character(kMacY, 0), U'y');
  EXPECT_EQ(keyboard.Character(kMac2, kModifierShift), U'@');
  EXPECT_EQ(keyboard.Character(kMacV, kModifierControl), 0x16u);
  EXPECT_EQ(keyboard.Character(kMacQ, kModifierOption), U'q');
  EXPECT_EQ(keyboard.LevelThreeKey(), kNoKeyCode);
  for (auto [key, modifiers] : std::vector<std::pair<uint16_t, uint32_t>>{{kMacY, 0}, {kMacZ, 0}, {kMacA, kModifierShift}, {kMac2, kModifierShift}})
    Post(key, modifiers);
  Settle();
  EXPECT_EQ(mSim.Windows().TypedText(mWindow), "yzA@");

  int changes = 0;
  Subscription s = keyboard.ObserveLayout([&] { ++changes; });
  mSim.Input().SetLayout(GermanKeymap());
  Settle();
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(keyboard.Layout().id, "de");
  EXPECT_EQ(keyboard.Character(kMacY, 0), U'z');
  EXPECT_EQ(keyboard.Character(kMacQ, kModifierOption), U'@');
  EXPECT_EQ(keyboard.Character(24, 0), 0u) << "a dead key";
  EXPECT_EQ(keyboard.LevelThreeKey(), kMacKeyRightOption);
  for (auto [key, modifiers] : std::vector<std::pair<uint16_t, uint32_t>>{{kMacY, 0}, {kMac2, kModifierShift}, {kMacSemicolon, 0}, {kMacQ, kModifierOption}})
    Post(key, modifiers);
  Settle();
  EXPECT_EQ(mSim.Windows().TypedText(mWindow), "yzA@z\"ö@");
}

TEST_F(SimInputTest, KeyStateChangesAtOnceAndIsLogged) {
  InputPoster& poster = mSim.GetInputPoster();
  mSim.Log().Clear();
  ASSERT_TRUE(poster.PostKey(kMacKeyShift, true));
  ASSERT_TRUE(poster.PostKey(kMacKeyCommand, true));
  EXPECT_THAT(mSim.GetKeyboard().PressedKeys(), ElementsAre(kMacKeyCommand, kMacKeyShift));
  EXPECT_EQ(mSim.GetKeyboard().Modifiers(), kModifierShift | kModifierCommand);
  poster.PostKey(kMacKeyCommand, false);
  poster.PostKey(kMacKeyShift, false);
  EXPECT_EQ(mSim.GetKeyboard().Modifiers(), 0u);
  mSim.Input().TypeKey(kMacKeyCapsLock);
  EXPECT_EQ(mSim.GetKeyboard().Modifiers(), kModifierCapsLock);
  EXPECT_FALSE(poster.PostKey(300, true)) << "no such key";
  EXPECT_THAT(mSim.Log().Descriptions(), ElementsAre("key 56 down", "key 55 down", "key 55 up", "key 56 up"));
}

TEST_F(SimInputTest, HotKeysTakeTheirKeysOnPressAndReleaseWithoutRepeats) {
  std::vector<bool> calls;
  HotKeys& hotKeys = mSim.GetHotKeys();
  HotKeyGrab grab = hotKeys.Grab(kMacKeyTab, kModifierCommand, [&](bool pressed) { calls.push_back(pressed); });
  ASSERT_EQ(grab.status, GrabStatus::Ok);
  InputPoster& poster = mSim.GetInputPoster();
  poster.PostKey(kMacKeyCommand, true);
  poster.PostKey(kMacKeyTab, true);
  EXPECT_TRUE(calls.empty()) << "delivered later, not inside the post";
  poster.PostKey(kMacKeyTab, true);  // repeat
  poster.PostKey(kMacKeyTab, false);
  poster.PostKey(kMacKeyCommand, false);
  Settle();
  EXPECT_THAT(calls, ElementsAre(true, false));

  // With Caps Lock on it is the same hot key; with shift it is not.
  mSim.Input().TypeKey(kMacKeyCapsLock);
  Post(kMacKeyTab, kModifierCommand);
  Post(kMacKeyTab, kModifierCommand | kModifierShift);
  Settle();
  EXPECT_THAT(calls, ElementsAre(true, false, true, false));
  EXPECT_THAT(mSim.Windows().KeysReceived(mWindow), ::testing::Contains(::testing::Field(&ReceivedKey::macKey, kMacKeyTab)));

  EXPECT_EQ(hotKeys.Grab(kMacKeyTab, kModifierCommand | kModifierCapsLock, [](bool) {}).status, GrabStatus::AlreadyRegistered);
  EXPECT_EQ(hotKeys.Grab(300, 0, [](bool) {}).status, GrabStatus::NoSuchKey);
  mSim.Input().HoldGrabElsewhere(kMacKeyTab, kModifierOption, true);
  EXPECT_EQ(hotKeys.Grab(kMacKeyTab, kModifierOption, [](bool) {}).status, GrabStatus::HeldByOtherClient);

  hotKeys.Ungrab(grab.id);
  Post(kMacKeyTab, kModifierCommand);
  Settle();
  EXPECT_EQ(calls.size(), 4u);
}

TEST_F(SimInputTest, MonitorSeesEveryKeyAndClickWithTheModifiersBefore) {
  std::vector<InputEvent> seen;
  Subscription monitor = mSim.GetKeyMonitor().Monitor([&](const InputEvent& e) { seen.push_back(e); });
  mSim.Input().PressKey(kMacKeyShift);  // typed by the user
  mSim.Input().PressKey(40);
  mSim.Input().ReleaseKey(40);
  mSim.Input().ReleaseKey(kMacKeyShift);
  mSim.Input().PressKey(40);
  mSim.Input().PressKey(40);
  mSim.Input().ReleaseKey(40);
  Rect frame = *mSim.GetWindowList().Frame(mWindow);
  mSim.Input().Click(1, {frame.x + 5, frame.y + 5});
  Settle();
  ASSERT_EQ(seen.size(), 8u);
  EXPECT_EQ(seen[0].modifiers, 0u);
  EXPECT_EQ(seen[1].modifiers, kModifierShift);
  EXPECT_FALSE(seen[4].repeat);
  EXPECT_TRUE(seen[5].repeat);
  EXPECT_EQ(seen[7].kind, InputEvent::Kind::ButtonDown);
  EXPECT_EQ(mSim.Windows().TypedText(mWindow), "Kkk") << "the window still gets them";
  EXPECT_EQ(mSim.Windows().ClicksReceived(mWindow).size(), 1u);

  monitor.Cancel();
  mSim.Input().TypeKey(40);
  Settle();
  EXPECT_EQ(seen.size(), 8u);
}

TEST_F(SimInputTest, PointerAndButtons) {
  InputPoster& poster = mSim.GetInputPoster();
  ASSERT_TRUE(poster.WarpPointer({321, 234}));
  EXPECT_EQ(poster.PointerPosition(), (Point{321, 234}));
  poster.PostButton(3, true);
  poster.PostButton(3, false);
  poster.PostSystemKey(SystemKey::VolumeUp);
  Settle();
  ASSERT_EQ(mSim.Windows().ClicksReceived(mWindow).size(), 1u);
  EXPECT_EQ(mSim.Windows().ClicksReceived(mWindow)[0].button, 3);
  EXPECT_THAT(mSim.Log().Descriptions(), ElementsAre("warp 321,234", "button 3 down", "button 3 up", "system key 2"));
}

}  // namespace
}  // namespace qvdesktop::sim
