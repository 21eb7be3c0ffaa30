// Hot keys as passive grabs: they fire on press and release whatever the lock keys (those the
// keymap puts on modifiers included), they take the key away from the focused client, repeats
// are filtered, and a key another client holds is reported. The keyboard grab of a HUD takes every other key until it is released.
#include <gmock/gmock.h>
#include <xcb/xcb.h>

#include <QRegularExpression>

#include "support/DesktopTestSupport.h"
#include "desktop/MacKeyCodes.h"

namespace qvdesktop::test {
namespace {

constexpr uint16_t kMacF5 = 96, kMacF6 = 97, kMacA = 0, kMacB = 11;

class X11HotKeysTest : public X11DesktopTest {
 protected:
  HotKeyGrab GrabRecording(uint16_t inKey, uint32_t inModifiers) {
    return D().GetHotKeys().Grab(inKey, inModifiers, [this](bool pressed) { mCalls.push_back(pressed); });
  }
  std::vector<bool> mCalls;
};

TEST_F(X11HotKeysTest, FiresOnPressAndReleaseAndTakesTheKeyFromTheClient) {
  TestClient client(ClientOptions({"Focused"}));
  WindowId window = client.Window("Focused");
  ASSERT_TRUE(WaitForWindow(window) && ActivateWindow(window));
  HotKeyGrab grab = GrabRecording(kMacKeyTab, kModifierCommand);
  ASSERT_EQ(grab.status, GrabStatus::Ok);

  InputPoster& poster = D().GetInputPoster();
  poster.PostKey(kMacKeyCommand, true);
  poster.PostKey(kMacKeyTab, true);
  EXPECT_TRUE(WaitUntil([&] { return mCalls == std::vector<bool>{true}; }));
  // A second press while the key is down is auto-repeat and dispatches nothing.
  poster.PostKey(kMacKeyTab, true);
  poster.PostKey(kMacKeyTab, false);
  poster.PostKey(kMacKeyCommand, false);
  EXPECT_TRUE(WaitUntil([&] { return mCalls == std::vector<bool>{true, false}; })) << ::testing::PrintToString(mCalls);

  // The same keystroke with Caps Lock and with Num Lock on.
  for (uint16_t lockKey : {kMacKeyCapsLock, uint16_t(71)}) {
    mCalls.clear();
    PostKeystroke(lockKey);
    PostKeystroke(kMacKeyTab, kModifierCommand);
    EXPECT_TRUE(WaitUntil([&] { return mCalls == std::vector<bool>{true, false}; })) << "lock key " << lockKey;
    PostKeystroke(lockKey);
  }

  // Other modifiers make another combination, which goes to the client.
  mCalls.clear();
  PostKeystroke(kMacA, 0);
  PostKeystroke(kMacKeyTab, kModifierCommand | kModifierShift);
  PostKeystroke(kMacB, 0);
  EXPECT_TRUE(WaitUntil([&] { return client.TypedText("Focused").endsWith("b"); }));
  EXPECT_TRUE(mCalls.empty());
  // Tab (X key code 23) reached the client only once: with shift, the one combination not grabbed.
  EXPECT_EQ(client.Lines().filter(QRegularExpression("^key Focused 23 ")).size(), 1);

  D().GetHotKeys().Ungrab(grab.id);
  PostKeystroke(kMacKeyTab, kModifierCommand);
  RunFor(100);
  EXPECT_TRUE(mCalls.empty());
}

TEST_F(X11HotKeysTest, ALockThatTheKeymapPutsOnAModifierDoesNotMatter) {
  constexpr uint16_t kEvdevScrollLock = 70;
  ASSERT_EQ(GrabRecording(kMacF5, kModifierControl).status, GrabStatus::Ok);
  // Scroll Lock moves onto a modifier of its own after the grab: the grab follows the keymap.
  bool reloaded = false;
  Subscription layout = D().GetKeyboard().ObserveLayout([&] { reloaded = true; });
  ASSERT_EQ(RunProgram("xmodmap", {"-e", "add mod3 = Scroll_Lock"}), 0);
  ASSERT_TRUE(WaitUntil([&] { return reloaded; }));
  OtherClient keyboard;
  keyboard.PostEvdevKey(kEvdevScrollLock, true);
  keyboard.PostEvdevKey(kEvdevScrollLock, false);
  PostKeystroke(kMacF5, kModifierControl);
  EXPECT_TRUE(WaitUntil([&] { return mCalls == std::vector<bool>{true, false}; })) << ::testing::PrintToString(mCalls);
  keyboard.PostEvdevKey(kEvdevScrollLock, true);
  keyboard.PostEvdevKey(kEvdevScrollLock, false);
  RunProgram("xmodmap", {"-e", "clear mod3"});
}

TEST_F(X11HotKeysTest, AKeyHeldByAnotherClientIsReported) {
  OtherClient other;
  // The other client grabs Control-F6 (X key code of F6 is evdev 64 + 8).
  auto cookie = xcb_grab_key_checked(other.Raw(), 0, other.Root(), XCB_MOD_MASK_CONTROL, 64 + 8, XCB_GRAB_MODE_ASYNC,
                                     XCB_GRAB_MODE_ASYNC);
  ASSERT_EQ(xcb_request_check(other.Raw(), cookie), nullptr);

  EXPECT_EQ(GrabRecording(kMacF6, kModifierControl).status, GrabStatus::HeldByOtherClient);
  EXPECT_EQ(GrabRecording(kMacF6, 0).status, GrabStatus::Ok);
  EXPECT_EQ(GrabRecording(kMacF6, 0).status, GrabStatus::AlreadyRegistered);
  EXPECT_EQ(GrabRecording(300, 0).status, GrabStatus::NoSuchKey);

  // Once the other client lets go, the key can be had.
  xcb_ungrab_key(other.Raw(), 64 + 8, other.Root(), XCB_MOD_MASK_CONTROL);
  other.Sync();
  EXPECT_EQ(GrabRecording(kMacF6, kModifierControl).status, GrabStatus::Ok);
}

TEST_F(X11HotKeysTest, KeyboardGrabTakesTheOtherKeysUntilReleased) {
  TestClient client(ClientOptions({"Behind"}));
  WindowId window = client.Window("Behind");
  ASSERT_TRUE(WaitForWindow(window) && ActivateWindow(window));
  ASSERT_EQ(GrabRecording(kMacF5, 0).status, GrabStatus::Ok);

  std::vector<KeyEvent> keys;
  ASSERT_EQ(D().GetHotKeys().GrabKeyboard([&](const KeyEvent& e) { keys.push_back(e); }), GrabStatus::Ok);
  // Nobody else gets the keyboard meanwhile.
  {
    OtherClient other;
    auto reply = xcb_grab_keyboard_reply(
        other.Raw(), xcb_grab_keyboard(other.Raw(), 0, other.Root(), XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
        nullptr);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, XCB_GRAB_STATUS_ALREADY_GRABBED);
    free(reply);
  }

  PostKeystroke(kMacA, kModifierShift);
  PostKeystroke(kMacF5, 0);  // still the hot key's
  ASSERT_TRUE(WaitUntil([&] { return keys.size() >= 4 && mCalls.size() == 2; }));
  // shift down, A down, A up, shift up: the modifiers as they are after each key.
  ASSERT_EQ(keys.size(), 4u);
  EXPECT_EQ(keys[0].macKey, kMacKeyShift);
  EXPECT_EQ(keys[0].modifiers, kModifierShift);
  EXPECT_EQ(keys[1].macKey, kMacA);
  EXPECT_TRUE(keys[1].down);
  EXPECT_EQ(keys[1].character, U'A');
  EXPECT_FALSE(keys[2].down);
  EXPECT_EQ(keys[3].macKey, kMacKeyShift);
  EXPECT_FALSE(keys[3].down);
  EXPECT_EQ(keys[3].modifiers, 0u);
  EXPECT_EQ(client.TypedText("Behind"), "");

  D().GetHotKeys().UngrabKeyboard();
  PostKeystroke(kMacB, 0);
  EXPECT_TRUE(WaitUntil([&] { return client.TypedText("Behind") == "b"; }));
  EXPECT_EQ(keys.size(), 4u);
}

TEST_F(X11HotKeysTest, KeyboardGrabHeldByAnotherClientIsReported) {
  OtherClient other;
  auto reply = xcb_grab_keyboard_reply(
      other.Raw(), xcb_grab_keyboard(other.Raw(), 0, other.Root(), XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
      nullptr);
  ASSERT_TRUE(reply && reply->status == XCB_GRAB_STATUS_SUCCESS);
  free(reply);
  EXPECT_EQ(D().GetHotKeys().GrabKeyboard([](const KeyEvent&) {}), GrabStatus::HeldByOtherClient);
}

}  // namespace
}  // namespace qvdesktop::test
