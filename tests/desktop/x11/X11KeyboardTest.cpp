// The keyboard: characters of keys for the us and de layouts, XTest keys arriving in a client
// with those characters, the layout switch noticed, the keys down and the modifier state.
#include <gmock/gmock.h>

#include "support/DesktopTestSupport.h"
#include "desktop/MacKeyCodes.h"

namespace qvdesktop::test {
namespace {

using ::testing::Contains;
using ::testing::Not;

constexpr uint16_t kMacA = 0, kMacQ = 12, kMacY = 16, kMacZ = 6, kMac2 = 19, kMacSemicolon = 41, kMacV = 9;

class X11KeyboardTest : public X11DesktopTest {
 protected:
  void TearDown() override {
    if (mSwitched) SwitchLayout("us");
    X11DesktopTest::TearDown();
  }
  void SwitchLayout(const std::string& inLayout) {
    int changes = 0;
    Subscription s = D().GetKeyboard().ObserveLayout([&] { ++changes; });
    ASSERT_EQ(test::RunProgram("setxkbmap", {QString::fromStdString(inLayout)}), 0);
    mSwitched = inLayout != "us";
    EXPECT_TRUE(WaitUntil([&] { return changes > 0 && D().GetKeyboard().Layout().id == inLayout; }))
        << "layout is " << D().GetKeyboard().Layout().id;
  }
  // Types into a fresh client window and returns what it received.
  QString TypeIntoClient(const std::vector<std::pair<uint16_t, uint32_t>>& inKeys) {
    TestClient client(ClientOptions({"Typist"}));
    WindowId window = client.Window("Typist");
    EXPECT_TRUE(WaitForWindow(window) && ActivateWindow(window));
    for (auto [key, modifiers] : inKeys) PostKeystroke(key, modifiers);
    size_t expected = inKeys.size();
    WaitUntil([&] { return static_cast<size_t>(client.TypedText("Typist").size()) >= expected; });
    return client.TypedText("Typist");
  }

  bool mSwitched = false;
};

struct CharacterCase {
  uint16_t key;
  uint32_t modifiers;
  char32_t us;
  char32_t de;
};

TEST_F(X11KeyboardTest, CharactersFollowTheLayout) {
  const CharacterCase cases[] = {
      {kMacA, 0, U'a', U'a'},
      {kMacA, kModifierShift, U'A', U'A'},
      {kMacY, 0, U'y', U'z'},
      {kMacZ, 0, U'z', U'y'},
      {kMac2, kModifierShift, U'@', U'"'},
      {kMacSemicolon, 0, U';', U'ö'},
      {kMacV, kModifierControl, 0x16, 0x16},   // control characters come from the letter
      {kMacA, kModifierCommand, U'a', U'a'},   // command never changes the character
      {kMacQ, kModifierOption, U'q', U'@'},    // option is the third level, which us lacks
      {kMacKeyTab, 0, U'\t', U'\t'},
  };
  Keyboard& keyboard = D().GetKeyboard();
  EXPECT_EQ(keyboard.Layout().id, "us");
  for (const CharacterCase& c : cases)
    EXPECT_EQ(keyboard.Character(c.key, c.modifiers), c.us) << "us key " << c.key << " modifiers " << c.modifiers;
  EXPECT_EQ(keyboard.LevelThreeKey(), kNoKeyCode);

  SwitchLayout("de");
  EXPECT_EQ(keyboard.Layout().name, "German");
  for (const CharacterCase& c : cases)
    EXPECT_EQ(keyboard.Character(c.key, c.modifiers), c.de) << "de key " << c.key << " modifiers " << c.modifiers;
  EXPECT_EQ(keyboard.LevelThreeKey(), kMacKeyRightOption);
  // The acute accent key is a dead key in de: no character by itself, its accents for names.
  EXPECT_EQ(keyboard.Character(24, 0), 0u);
  EXPECT_EQ(keyboard.DeadKeyAccent(24, 0), U'\u00b4');
  EXPECT_EQ(keyboard.DeadKeyAccent(24, kModifierShift), U'`');
  EXPECT_EQ(keyboard.DeadKeyAccent(kMacA, 0), 0u);
  // What stands the accent alone, by the compose rules the clients use: space composes ' with
  // the acute accent, so that one takes the dead key twice.
  EXPECT_EQ(keyboard.FinishOfDeadKey(24, 0), DeadKeyFinish::Again);
  EXPECT_EQ(keyboard.FinishOfDeadKey(24, kModifierShift), DeadKeyFinish::Space);
  EXPECT_EQ(keyboard.FinishOfDeadKey(50, 0), DeadKeyFinish::Space);
  EXPECT_EQ(keyboard.FinishOfDeadKey(kMacA, 0), DeadKeyFinish::None);
}

TEST_F(X11KeyboardTest, PostedKeysReachTheClientWithTheLayoutsCharacters) {
  std::vector<std::pair<uint16_t, uint32_t>> keys = {
      {kMacY, 0}, {kMacZ, 0}, {kMacA, kModifierShift}, {kMac2, kModifierShift}, {kMacSemicolon, 0}};
  EXPECT_EQ(TypeIntoClient(keys), "yzA@;");
  SwitchLayout("de");
  keys.push_back({kMacQ, kModifierOption});
  EXPECT_EQ(TypeIntoClient(keys), "zyA\"ö@");
}

TEST_F(X11KeyboardTest, KeysDownAndModifiersComeFromTheServer) {
  Keyboard& keyboard = D().GetKeyboard();
  InputPoster& poster = D().GetInputPoster();
  EXPECT_THAT(keyboard.PressedKeys(), Not(Contains(kMacKeyShift)));
  EXPECT_EQ(keyboard.Modifiers() & kModifierShift, 0u);

  ASSERT_TRUE(poster.PostKey(kMacKeyShift, true));
  ASSERT_TRUE(poster.PostKey(kMacKeyCommand, true));
  EXPECT_THAT(keyboard.PressedKeys(), Contains(kMacKeyShift));
  EXPECT_EQ(keyboard.Modifiers() & (kModifierShift | kModifierCommand), kModifierShift | kModifierCommand);
  poster.PostKey(kMacKeyCommand, false);
  poster.PostKey(kMacKeyShift, false);
  EXPECT_EQ(keyboard.Modifiers() & (kModifierShift | kModifierCommand), 0u);

  // Caps Lock is a modifier of its own.
  PostKeystroke(kMacKeyCapsLock);
  EXPECT_EQ(keyboard.Modifiers() & kModifierCapsLock, kModifierCapsLock);
  PostKeystroke(kMacKeyCapsLock);
  EXPECT_EQ(keyboard.Modifiers() & kModifierCapsLock, 0u);

  KeyRepeat repeat = keyboard.Repeat();
  EXPECT_GT(repeat.delay, 0.0);
  EXPECT_GT(repeat.interval, 0.0);
}

TEST_F(X11KeyboardTest, PointerWarpsAndReportsItsPosition) {
  InputPoster& poster = D().GetInputPoster();
  ASSERT_TRUE(poster.WarpPointer({321, 234}));
  EXPECT_EQ(poster.PointerPosition(), (Point{321, 234}));
}

}  // namespace
}  // namespace qvdesktop::test
