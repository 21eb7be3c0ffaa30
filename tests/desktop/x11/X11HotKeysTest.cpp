// Hot keys as passive grabs: they fire on press and release whatever the lock keys (those the
// keymap puts on modifiers included), they take the key away from the focused client, repeats
// are filtered, and a key another client holds is reported. The keyboard and pointer grab of a
// HUD window takes every other key until it is released.
#include <gmock/gmock.h>
#include <xcb/xcb.h>

#include <QRegularExpression>

#include "support/DesktopTestSupport.h"
#include "desktop/HudKeyboardGrab.h"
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

namespace {

// Another client's grab of the keyboard or the pointer, as the reply gives its status.
uint8_t GrabKeyboardAs(OtherClient& inClient) {
  auto reply = xcb_grab_keyboard_reply(inClient.Raw(), xcb_grab_keyboard(inClient.Raw(), 0, inClient.Root(), XCB_CURRENT_TIME,
                                                                         XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                                       nullptr);
  uint8_t status = reply ? reply->status : 0xff;
  free(reply);
  return status;
}
uint8_t GrabPointerAs(OtherClient& inClient) {
  auto reply = xcb_grab_pointer_reply(
      inClient.Raw(), xcb_grab_pointer(inClient.Raw(), 0, inClient.Root(), XCB_EVENT_MASK_BUTTON_PRESS, XCB_GRAB_MODE_ASYNC,
                                       XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
      nullptr);
  uint8_t status = reply ? reply->status : 0xff;
  free(reply);
  return status;
}

}  // namespace

// The HUD's grab on a window of its own (here the test client's): hot keys first, the other keys
// to the HUD, the modifier keys as changes, and after End the keyboard and the pointer are free.
class X11HudGrabTest : public X11HotKeysTest {
 protected:
  void SetUp() override {
    X11HotKeysTest::SetUp();
    // The HUD reaches the desktop in use, as the engine's does; the fixture keeps owning it.
    mPrevious = SetCurrentDesktop(std::unique_ptr<Desktop>(mDesktop.get()));
    mClient = std::make_unique<TestClient>(ClientOptions({"Behind"}));
    mWindow = mClient->Window("Behind");
    ASSERT_TRUE(WaitForWindow(mWindow) && ActivateWindow(mWindow));
    mHud.OnKeyDown([this](const KeyEvent& e) { mEvents.push_back("down " + std::to_string(e.macKey)); mKeys.push_back(e); });
    mHud.OnKeyUp([this](const KeyEvent& e) { mEvents.push_back("up " + std::to_string(e.macKey)); });
    mHud.OnModifiersChanged([this](uint32_t m) { mEvents.push_back("modifiers " + std::to_string(m)); });
  }
  void TearDown() override {
    mHud.End();
    mClient.reset();
    SetCurrentDesktop(std::move(mPrevious)).release();
    X11HotKeysTest::TearDown();
  }
  std::unique_ptr<Desktop> mPrevious;
  std::unique_ptr<TestClient> mClient;
  WindowId mWindow = kNoWindow;
  HudKeyboardGrab mHud;
  std::vector<std::string> mEvents;
  std::vector<KeyEvent> mKeys;
};

TEST_F(X11HudGrabTest, SuperTabAgainGoesToTheHotKeyAndReleasingSuperIsAChange) {
  ASSERT_EQ(D().GetHotKeys().Grab(kMacKeyTab, kModifierCommand, [this](bool pressed) {
    mEvents.push_back(pressed ? "hot key" : "hot key up");
  }).status, GrabStatus::Ok);
  InputPoster& poster = D().GetInputPoster();
  poster.PostKey(kMacKeyCommand, true);
  poster.PostKey(kMacKeyTab, true);
  ASSERT_TRUE(WaitUntil([&] { return mEvents.size() == 1; }));
  // The switcher opens on the press, Super and Tab still down.
  ASSERT_EQ(mHud.Begin(mWindow, 0, kModifierCommand), GrabStatus::Ok);
  {
    OtherClient other;
    EXPECT_EQ(GrabKeyboardAs(other), XCB_GRAB_STATUS_ALREADY_GRABBED);
    EXPECT_EQ(GrabPointerAs(other), XCB_GRAB_STATUS_ALREADY_GRABBED);
  }
  poster.PostKey(kMacKeyTab, false);
  poster.PostKey(kMacKeyTab, true);
  poster.PostKey(kMacKeyTab, false);
  PostKeystroke(kMacA, kModifierShift);
  poster.PostKey(kMacKeyCommand, false);
  ASSERT_TRUE(WaitUntil([&] { return !mEvents.empty() && mEvents.back() == "modifiers 0"; }))
      << ::testing::PrintToString(mEvents);
  EXPECT_THAT(mEvents, ::testing::ElementsAre("hot key", "hot key up", "hot key", "hot key up", "modifiers 768",
                                              "down 0", "up 0", "modifiers 256", "modifiers 0"));
  ASSERT_EQ(mKeys.size(), 1u);
  EXPECT_EQ(mKeys[0].character, U'A');
  EXPECT_EQ(mKeys[0].characterIgnoringModifiers, U'A') << "shift is the one modifier kept";
  EXPECT_EQ(mClient->TypedText("Behind"), "");

  mHud.End();
  OtherClient other;
  EXPECT_EQ(GrabKeyboardAs(other), XCB_GRAB_STATUS_SUCCESS) << "no keyboard grab left behind";
  EXPECT_EQ(GrabPointerAs(other), XCB_GRAB_STATUS_SUCCESS) << "no pointer grab left behind";
}

TEST_F(X11HudGrabTest, SuperLetGoBeforeTheGrabIsReportedAtOnce) {
  InputPoster& poster = D().GetInputPoster();
  poster.PostKey(kMacKeyCommand, true);
  poster.PostKey(kMacKeyCommand, false);
  RunFor(50);
  ASSERT_EQ(mHud.Begin(mWindow, 0, kModifierCommand), GrabStatus::Ok);
  EXPECT_TRUE(mEvents.empty()) << "never from inside Begin";
  EXPECT_TRUE(WaitUntil([&] { return !mEvents.empty(); }));
  RunFor(50);
  EXPECT_THAT(mEvents, ::testing::ElementsAre("modifiers 0"));

  // Held still: nothing to tell until it is let go.
  mHud.End();
  mEvents.clear();
  poster.PostKey(kMacKeyCommand, true);
  RunFor(50);
  ASSERT_EQ(mHud.Begin(mWindow, 0, kModifierCommand), GrabStatus::Ok);
  RunFor(50);
  EXPECT_TRUE(mEvents.empty());
  poster.PostKey(kMacKeyCommand, false);
  EXPECT_TRUE(WaitUntil([&] { return mEvents == std::vector<std::string>{"modifiers 0"}; }))
      << ::testing::PrintToString(mEvents);
}

TEST_F(X11HudGrabTest, AGrabAnotherClientHoldsFailsAndTakesNothing) {
  struct Case {
    const char* name;
    uint8_t (*hold)(OtherClient&);
  };
  for (const Case& c : {Case{"keyboard", GrabKeyboardAs}, Case{"pointer", GrabPointerAs}}) {
    SCOPED_TRACE(c.name);
    auto holder = std::make_unique<OtherClient>();
    ASSERT_EQ(c.hold(*holder), XCB_GRAB_STATUS_SUCCESS);
    EXPECT_EQ(mHud.Begin(mWindow, 0, kModifierCommand), GrabStatus::HeldByOtherClient);
    EXPECT_FALSE(mHud.IsHeld());
    holder.reset();
    // Neither half of the refused grab stayed.
    OtherClient other;
    EXPECT_EQ(GrabKeyboardAs(other), XCB_GRAB_STATUS_SUCCESS);
    EXPECT_EQ(GrabPointerAs(other), XCB_GRAB_STATUS_SUCCESS);
  }
  PostKeystroke(kMacB, 0);
  EXPECT_TRUE(WaitUntil([&] { return mClient->TypedText("Behind") == "b"; }));
  EXPECT_TRUE(mEvents.empty());
}

}  // namespace
}  // namespace qvdesktop::test

namespace qvdesktop::test {
namespace {

TEST_F(X11HudGrabTest, AKeyboardAnotherClientHoldsIsToldWithoutDisturbingOurs) {
  HotKeys& hotKeys = D().GetHotKeys();
  EXPECT_FALSE(hotKeys.KeyboardHeldByOtherClient());
  {
    OtherClient locker;
    ASSERT_EQ(GrabKeyboardAs(locker), XCB_GRAB_STATUS_SUCCESS);
    EXPECT_TRUE(hotKeys.KeyboardHeldByOtherClient());
  }
  // Once the server has seen the locker go, the keyboard is free again; the asking took
  // nothing, so another client can have it at once.
  EXPECT_TRUE(WaitUntil([&] { return !hotKeys.KeyboardHeldByOtherClient(); }));
  {
    OtherClient other;
    EXPECT_EQ(GrabKeyboardAs(other), XCB_GRAB_STATUS_SUCCESS);
  }
  // Our own HUD grab is not another client's, and asking leaves it in place.
  ASSERT_EQ(mHud.Begin(mWindow, 0, 0), GrabStatus::Ok);
  EXPECT_FALSE(hotKeys.KeyboardHeldByOtherClient());
  EXPECT_TRUE(mHud.IsHeld());
  OtherClient other;
  EXPECT_EQ(GrabKeyboardAs(other), XCB_GRAB_STATUS_ALREADY_GRABBED);
}

}  // namespace
}  // namespace qvdesktop::test
