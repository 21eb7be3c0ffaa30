// Hot keys, posted input and the key tables against the X server: presses come from XTest on a
// connection of the test's own, as from a keyboard, and what a test client window receives is
// read from its log.
#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xinput.h>
#include <xcb/xtest.h>

#include <QElapsedTimer>
#include <algorithm>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "CoreFoundation/CFQt.h"
#include "CoreGraphics/CGEventStateCombining.h"
#include "support/DesktopTestSupport.h"
#include "Carbon/EventHotKeys.h"
#include "desktop/MacKeyCodes.h"
#include "support/RecordingHotKeyTrigger.h"
#include "Triggers/TTriggerManagerDomain.h"
#include "Triggers/TTypedStringTrigger.h"
#include "Actions/HStoredAction.h"
#include "Utility/SystemDefinedKeys.h"
#include "Utility/UCGRemoteControl.h"
#include "desktop/x11/X11Desktop.h"

namespace {

using qvdesktop::test::ClientOptions;
using qvdesktop::test::OtherClient;
using qvdesktop::test::RunFor;
using qvdesktop::test::RunProgram;
using qvdesktop::test::TestClient;
using qvdesktop::test::WaitUntil;
using Strings = std::vector<std::string>;

constexpr UInt16 kKeyJ = 38, kKeyK = 40, kKeyV = 9, kTab = 48;
constexpr UInt16 kShift = 56, kControl = 59, kOption = 58, kCommand = 55;

std::string Text(CFStringRef inString) {
  CFCS owned(inString);
  return QStringFromCFString(owned.Get()).toStdString();
}

// The X key code of a Mac key, as the test client logs it.
int XKeycode(UInt16 inMacKey) { return *qvdesktop::EvdevCodeForMacKey(inMacKey) + 8; }

// The server's own keyboard device, not XTest's: keys pressed here are held by the user's hands
// as far as the server can tell.
class KeyboardDevice {
 public:
  explicit KeyboardDevice(const OtherClient& inClient) : mClient(inClient) {
    xcb_connection_t* c = mClient.Raw();
    free(xcb_input_xi_query_version_reply(c, xcb_input_xi_query_version(c, 2, 2), nullptr));
    auto* reply = xcb_input_xi_query_device_reply(c, xcb_input_xi_query_device(c, XCB_INPUT_DEVICE_ALL), nullptr);
    for (auto it = xcb_input_xi_query_device_infos_iterator(reply); reply && it.rem; xcb_input_xi_device_info_next(&it)) {
      const std::string name(xcb_input_xi_device_info_name(it.data), it.data->name_len);
      if (it.data->type == XCB_INPUT_DEVICE_TYPE_SLAVE_KEYBOARD && name.find("XTEST") == std::string::npos)
        mDevice = static_cast<uint8_t>(it.data->deviceid);
    }
    free(reply);
    mFirstEvent = xcb_get_extension_data(c, &xcb_input_id)->first_event;
  }
  bool Found() const { return mDevice != 0; }
  void Post(UInt16 inMacKey, bool inDown) {
    const uint8_t type = mFirstEvent + (inDown ? XCB_INPUT_DEVICE_KEY_PRESS : XCB_INPUT_DEVICE_KEY_RELEASE);
    free(xcb_request_check(mClient.Raw(), xcb_test_fake_input_checked(mClient.Raw(), type,
                                                                       static_cast<uint8_t>(XKeycode(inMacKey)),
                                                                       XCB_CURRENT_TIME, mClient.Root(), 0, 0, mDevice)));
  }

 private:
  const OtherClient& mClient;
  uint8_t mDevice = 0;
  uint8_t mFirstEvent = 0;
};

class KeysOnDesktopTest : public XLogTest {
 protected:
  void SetUp() override {
    XLogTest::SetUp();
    std::string error;
    auto desktop = qvdesktop::x11::X11Desktop::Connect("", error);
    ASSERT_TRUE(desktop) << error;
    mDesktop = desktop.get();
    mPreviousDesktop = qvdesktop::SetCurrentDesktop(std::move(desktop));
    TTriggerManagerDomain::CreateManagers();
    SystemDefinedKeys::ForgetLayoutForTesting();
  }
  void TearDown() override {
    mHotKeys.Clear();
    mClient.reset();
    RunFor(50);
    qvdesktop::SetCurrentDesktop(std::move(mPreviousDesktop));
    XLogTest::TearDown();
  }

  // A test client window with the keyboard focus.
  void OpenFocusedWindow(const std::string& inTitle) {
    mTitle = inTitle;
    mClient = std::make_unique<TestClient>(ClientOptions({inTitle}));
    ASSERT_TRUE(mClient->Started());
    mWindow = mClient->Window(inTitle);
    ASSERT_NE(mWindow, qvdesktop::kNoWindow);
    ASSERT_TRUE(WaitUntil([&] { return mDesktop->GetWindowList().Window(mWindow).has_value(); }));
    std::optional<bool> active;
    mDesktop->GetWindowActions().Activate(mWindow, 2.0, [&](bool inConfirmed) { active = inConfirmed; });
    ASSERT_TRUE(WaitUntil([&] { return active.has_value(); }));
    ASSERT_TRUE(*active);
    RunFor(100);
  }
  // The client's log lines for one X key code: "key" for presses, "keyup" for releases.
  Strings ClientLinesFor(const char* inKind, UInt16 inMacKey) const {
    const std::string prefix = std::string(inKind) + " " + mTitle + " " + std::to_string(XKeycode(inMacKey));
    Strings lines;
    for (const QString& line : mClient->Lines()) {
      const std::string text = line.toStdString();
      if (text == prefix || text.rfind(prefix + " ", 0) == 0) lines.push_back(text);
    }
    return lines;
  }
  // Keys as a keyboard sends them, pressed in order and released in reverse.
  void PressKeys(std::initializer_list<UInt16> inKeys) {
    for (UInt16 key : inKeys) mOther.PostEvdevKey(*qvdesktop::EvdevCodeForMacKey(key), true);
  }
  void ReleaseKeys(std::initializer_list<UInt16> inKeys) {
    std::vector<UInt16> keys(inKeys);
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) mOther.PostEvdevKey(*qvdesktop::EvdevCodeForMacKey(*key), false);
  }
  size_t LogCount(const std::string& inPart) const {
    const std::vector<std::string> messages = LogMessages();
    return std::count_if(messages.begin(), messages.end(),
                         [&](const std::string& inMessage) { return inMessage.find(inPart) != std::string::npos; });
  }
  bool WaitForRuns(const std::string& inLabel, size_t inCount, int inTimeoutMs = 2000) {
    return WaitUntil([&] { return mJournal->TimesOf(inLabel).size() >= inCount; }, inTimeoutMs);
  }
  void UseLayout(const char* inLayout) {
    ASSERT_EQ(RunProgram("setxkbmap", {inLayout}), 0);
    ASSERT_TRUE(WaitUntil([&] { return mDesktop->GetKeyboard().Layout().id == inLayout; }));
    RunFor(100);
    SystemDefinedKeys::ForgetLayoutForTesting();
  }

  qvdesktop::Desktop* mDesktop = nullptr;
  std::unique_ptr<qvdesktop::Desktop> mPreviousDesktop;
  std::shared_ptr<ActionJournal> mJournal = std::make_shared<ActionJournal>();
  HotKeyMacros mHotKeys{mJournal};
  OtherClient mOther;
  std::unique_ptr<TestClient> mClient;
  std::string mTitle;
  qvdesktop::WindowId mWindow = qvdesktop::kNoWindow;
};

TEST_F(KeysOnDesktopTest, AHotKeyFiresOnTheXTestPressAndOnTheRelease) {
  mHotKeys.Add(kKeyK, controlKey | optionKey, THotKeyTrigger::Pressed, "pressed");
  mHotKeys.Add(kKeyK, controlKey | optionKey, THotKeyTrigger::Released, "released");
  PressKeys({kControl, kOption, kKeyK});
  ASSERT_TRUE(WaitForRuns("pressed", 1));
  EXPECT_TRUE(mJournal->TimesOf("released").empty());
  ReleaseKeys({kControl, kOption, kKeyK});
  ASSERT_TRUE(WaitForRuns("released", 1));
  RunFor(100);
  EXPECT_EQ(mJournal->What(), (Strings{"pressed", "released"}));
}

TEST_F(KeysOnDesktopTest, AWhileDownTriggerRepeatsOnTheKeyboardsScheduleUntilReleased) {
  ASSERT_EQ(RunProgram("xset", {"r", "rate", "300", "25"}), 0);
  mHotKeys.Add(kKeyK, controlKey | optionKey, THotKeyTrigger::WhileDown, "held");
  PressKeys({kControl, kOption, kKeyK});
  ASSERT_TRUE(WaitForRuns("held", 1));
  RunFor(700);
  ReleaseKeys({kControl, kOption, kKeyK});
  RunFor(100);
  const std::vector<double> runs = mJournal->TimesOf("held");
  RunFor(300);
  EXPECT_EQ(mJournal->TimesOf("held").size(), runs.size()) << "no run after the release";
  ASSERT_GE(runs.size(), 8u);
  EXPECT_NEAR(runs[1] - runs[0], 0.300, 0.05);
  std::vector<double> intervals;
  for (size_t i = 2; i < runs.size(); ++i) intervals.push_back(runs[i] - runs[i - 1]);
  const double mean = std::accumulate(intervals.begin(), intervals.end(), 0.0) / intervals.size();
  EXPECT_NEAR(mean, 0.040, 0.01);
  RunProgram("xset", {"r", "rate", "660", "25"});
}

TEST_F(KeysOnDesktopTest, APostedPasteReachesTheClientOnceWhileTheEnginesOwnGrabIsSetAside) {
  OpenFocusedWindow("Paste");
  RecordingHotKeyTrigger* paste = mHotKeys.Add(kKeyV, kEditingShortcutModifiers, THotKeyTrigger::Pressed, "own paste");
  SimulateKeystroke(kEditingShortcutModifiers, kKeyV, false);
  EXPECT_FALSE(paste->IsRegistered());
  ASSERT_TRUE(WaitUntil([&] { return paste->IsRegistered(); }));
  ASSERT_TRUE(mClient->WaitForLine(QString::fromStdString("keyup " + mTitle + " " + std::to_string(XKeycode(kKeyV)))));
  RunFor(200);
  EXPECT_EQ(ClientLinesFor("key", kKeyV), Strings{"key Paste 55 %16"});
  EXPECT_TRUE(mJournal->What().empty());

  // The grab is back: the user's Control+V is the engine's again and does not reach the client.
  PressKeys({kControl, kKeyV});
  ReleaseKeys({kControl, kKeyV});
  ASSERT_TRUE(WaitForRuns("own paste", 1));
  RunFor(200);
  EXPECT_EQ(ClientLinesFor("key", kKeyV).size(), 1u);
}

TEST_F(KeysOnDesktopTest, ACombinationAnotherClientHoldsIsReported) {
  // Another client holds Control+Option+J; the window manager holds Option+Tab.
  const uint16_t mask = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
  auto cookie = xcb_grab_key_checked(mOther.Raw(), 1, mOther.Root(), mask, static_cast<xcb_keycode_t>(XKeycode(kKeyJ)),
                                     XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
  free(xcb_request_check(mOther.Raw(), cookie));
  mHotKeys.Add(kKeyJ, controlKey | optionKey, THotKeyTrigger::Pressed, "held elsewhere");
  mHotKeys.Add(kTab, optionKey, THotKeyTrigger::Pressed, "window manager's");
  EXPECT_EQ(HotKeyMacros::Manager()->RegisterHotKey(kKeyJ, controlKey | optionKey, 999999), eventHotKeyExistsErr);
  HotKeyMacros::Manager()->UnregisterHotKey(kKeyJ, controlKey | optionKey, 999999);
  // The server does not say who holds a grab: the window manager is named only as a guess.
  const std::string advice = ", perhaps Openbox. Unbind it there or choose another hot key.";
  EXPECT_EQ(LogCount("Hot key \u2303+\u2325 J is not available: another program holds it" + advice), 1u);
  EXPECT_EQ(LogCount("Hot key \u2325 Tab is not available: another program holds it" + advice), 1u);
}

TEST_F(KeysOnDesktopTest, TheUsersModifierGoesDownAgainAfterAKeystrokeOnlyWhileTheKeyboardHoldsIt) {
  OpenFocusedWindow("Held");
  KeyboardDevice keyboard(mOther);
  ASSERT_TRUE(keyboard.Found());
  const auto controlDown = [&] {
    const std::vector<uint16_t> keys = mDesktop->GetKeyboard().PressedKeys();
    return std::find(keys.begin(), keys.end(), kControl) != keys.end();
  };
  // Held through the keystroke: the keystroke goes without it, and it is down again after.
  keyboard.Post(kControl, true);
  SimulateKeystroke(0, kKeyK, false);
  EXPECT_TRUE(controlDown());
  // Let go after: a posted Control+V still has its Control.
  keyboard.Post(kControl, false);
  EXPECT_FALSE(controlDown());
  SimulateKeystroke(kEditingShortcutModifiers, kKeyV, false);
  // Let go while a keystroke is being posted: it stays up.
  keyboard.Post(kControl, true);
  CGEnableEventStateCombining(false);
  keyboard.Post(kControl, false);
  CGPostKeyboardEvent(0, kKeyJ, true);
  CGPostKeyboardEvent(0, kKeyJ, false);
  CGEnableEventStateCombining(true);
  EXPECT_FALSE(controlDown());

  ASSERT_TRUE(mClient->WaitForLine(QString::fromStdString("keyup Held " + std::to_string(XKeycode(kKeyJ)))));
  EXPECT_EQ(ClientLinesFor("key", kKeyK), Strings{"key Held 45 k"});
  EXPECT_EQ(ClientLinesFor("key", kKeyV), Strings{"key Held 55 %16"});
  EXPECT_EQ(ClientLinesFor("key", kKeyJ), Strings{"key Held 44 j"});
}

TEST_F(KeysOnDesktopTest, TheCommandTabTapTakesSuperTabAndLeavesEverythingElse) {
  OpenFocusedWindow("Switch");
  mHotKeys.Add(kTab, cmdKey, THotKeyTrigger::Pressed, "switch");
  mHotKeys.Add(kTab, cmdKey, THotKeyTrigger::Released, "switch released");
  PressKeys({kCommand, kTab});
  ASSERT_TRUE(WaitForRuns("switch", 1));
  // Super goes up first: the Tab release still ends the press.
  mOther.PostEvdevKey(*qvdesktop::EvdevCodeForMacKey(kCommand), false);
  mOther.PostEvdevKey(*qvdesktop::EvdevCodeForMacKey(kTab), false);
  ASSERT_TRUE(WaitForRuns("switch released", 1));
  // Super alone and Super+Shift+Tab, which no trigger takes, reach the window.
  PressKeys({kCommand, kShift, kTab});
  ReleaseKeys({kCommand, kShift, kTab});
  EXPECT_TRUE(WaitUntil(
      [&] { return ClientLinesFor("key", kTab).size() >= 1 && ClientLinesFor("key", kCommand).size() >= 2; }));
  RunFor(300);
  EXPECT_EQ(ClientLinesFor("key", kTab).size(), 1u);
  EXPECT_EQ(ClientLinesFor("key", kCommand).size(), 2u);
  EXPECT_EQ(mJournal->What(), (Strings{"switch", "switch released"}));

  mHotKeys.Clear();
  EXPECT_FALSE(THotKeyTriggerManager::IsCommandTabTapHeld(cmdKey));
  PressKeys({kCommand, kTab});
  ReleaseKeys({kCommand, kTab});
  EXPECT_TRUE(WaitUntil([&] { return ClientLinesFor("key", kTab).size() >= 2; }));
  RunFor(300);
  EXPECT_EQ(ClientLinesFor("key", kTab).size(), 2u);
  EXPECT_EQ(mJournal->TimesOf("switch").size(), 1u);
}

TEST_F(KeysOnDesktopTest, UsAndGermanLayoutsGiveTheirCharactersAndNames) {
  OpenFocusedWindow("Layouts");
  const auto keystroke = [](UniChar inCharacter) {
    UInt16 key = 0, modifiers = 0;
    SystemDefinedKeys::GetKeyCodeAndModifiersFromUniChar(inCharacter, key, modifiers);
    return std::make_pair(key, modifiers);
  };
  using Keystroke = std::pair<UInt16, UInt16>;
  UseLayout("us");
  EXPECT_EQ(keystroke('z'), (Keystroke{6, 0}));
  EXPECT_EQ(keystroke('@'), (Keystroke{19, shiftKey}));
  EXPECT_EQ(keystroke('1'), (Keystroke{18, 0}));
  EXPECT_EQ(SystemDefinedKeys::GetKeyCodeFromUniChar(22), kKeyV);
  const struct {
    UInt32 keyCode;
    const char* name;
  } usNames[] = {{76, "Enter"},  {83, "Keypad 1"}, {69, "Keypad +"},       {117, "Forward Delete"},
                 {24, "="},      {50, "`"},        {122, "F1"},            {0, "A"}};
  for (const auto& c : usNames) EXPECT_EQ(Text(SystemDefinedKeys::CopyKeyName(c.keyCode, true)), c.name) << c.keyCode;

  UseLayout("de");
  EXPECT_EQ(keystroke('z'), (Keystroke{16, 0}));
  EXPECT_EQ(keystroke('y'), (Keystroke{6, 0}));
  EXPECT_EQ(keystroke(0x00FC), (Keystroke{33, 0}));
  EXPECT_EQ(keystroke('@'), (Keystroke{12, kLevelThreeModifier}));
  EXPECT_EQ(keystroke(0x20AC), (Keystroke{14, kLevelThreeModifier}));
  EXPECT_EQ(Text(SystemDefinedKeys::CopyKeyName(16, true)), "Z");
  EXPECT_EQ(Text(SystemDefinedKeys::CopyKeyName(41, true)), "\u00f6");
  EXPECT_EQ(Text(SystemDefinedKeys::CopyKeyName(24, true)), "\u00b4");  // dead keys by their accents
  EXPECT_EQ(Text(SystemDefinedKeys::CopyKeyName(50, true)), "^");
  EXPECT_EQ(Text(SystemDefinedKeys::CopyKeyName(83, false)), "[1]");

  // Typed as the text-insertion actions type: the third level comes from AltGr, and accents of
  // dead keys stand alone without changing the next character.
  const QString text = QString::fromUtf8("@z\u20ac^a\u00b4e`o");
  for (QChar c : text) {
    EXPECT_TRUE(SimulateTypedCharacter(c.unicode())) << int(c.unicode());
    RunFor(50);
  }
  EXPECT_TRUE(WaitUntil([&] { return mClient->TypedText(mTitle) == text; })) << mClient->TypedText(mTitle).toStdString();
  UseLayout("us");
}

TEST_F(KeysOnDesktopTest, AMediaKeyIsOnePressAndOneRelease) {
  OpenFocusedWindow("Media");
  SystemDefinedKeys::PostSystemKey(2);
  const UInt16 volumeUpEvdev = qvdesktop::EvdevCodeForSystemKey(qvdesktop::SystemKey::VolumeUp);
  const std::string keycode = std::to_string(volumeUpEvdev + 8);
  ASSERT_TRUE(mClient->WaitForLine(QString::fromStdString("keyup Media " + keycode)));
  RunFor(800);  // longer than the keyboard's delay before repeat
  int presses = 0, releases = 0;
  for (const QString& line : mClient->Lines()) {
    const std::string text = line.toStdString();
    if (text.rfind("key Media " + keycode, 0) == 0) ++presses;
    if (text == "keyup Media " + keycode) ++releases;
  }
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(releases, 1);
}

TEST_F(KeysOnDesktopTest, AClickWithoutMovingClicksThereAndPutsThePointerBack) {
  OpenFocusedWindow("Click");
  std::optional<qvdesktop::Rect> frame = mDesktop->GetWindowList().Frame(mWindow);
  ASSERT_TRUE(frame);
  const qvdesktop::Point home{3, 3};
  mDesktop->GetInputPoster().WarpPointer(home);
  const CGPoint target = CGPointMake(frame->x + frame->width / 2, frame->y + frame->height / 2);
  SimulateMouseMoveAndClick(0, target, false, true);
  ASSERT_TRUE(WaitUntil([&] {
    for (const QString& line : mClient->Lines())
      if (line.startsWith("click Click 1 ")) return true;
    return false;
  }));
  EXPECT_EQ(mDesktop->GetInputPoster().PointerPosition(), home);
}

}  // namespace

namespace {

TEST_F(KeysOnDesktopTest, ATypedAbbreviationRunsItsMacroOnceAfterDeletingWhatWasTyped) {
  constexpr UInt16 kKeyQ = 12, kKeyX = 7, kDelete = 51;
  SetDebugPreference("<string>TypedString</string>");
  OpenFocusedWindow("Notes");
  auto macro = std::make_unique<MMacro>();
  auto* trigger = static_cast<TTypedStringTrigger*>(TTriggerFactory(kTrigger_TypedString).CreateTrigger());
  CFCS abbreviation(CFStringCreateWithCString(nullptr, "qvx", kCFStringEncodingUTF8));
  trigger->SetTypedString(abbreviation.Get());
  macro->AddTrigger(trigger);
  TestAction::Behaviour expand;
  expand.label = "expanded";
  macro->AddAction(new TestAction(mJournal, expand));
  macro->RegisterTriggers();
  RunFor(100);

  for (UInt16 key : {kKeyQ, kKeyV, kKeyX}) {
    PressKeys({key});
    ReleaseKeys({key});
  }
  ASSERT_TRUE(WaitForRuns("expanded", 1, 5000));
  RunFor(300);
  EXPECT_EQ(mJournal->TimesOf("expanded").size(), 1u);
  EXPECT_EQ(ClientLinesFor("key", kKeyX).size(), 1u);
  EXPECT_EQ(LogCount("Simulate 3 backspaces before macro"), 1u);
  // The backspaces go through the keystroke action, which this build may not have yet.
  std::unique_ptr<HBaseAction> keystroke(HBaseAction::CreateActionOfType(hkaSimulateKeystroke));
  if (dynamic_cast<HStoredAction*>(keystroke.get())) {
    macro.reset();
    GTEST_SKIP() << "the keystroke action is not built here: the backspaces cannot be posted";
  }
  ASSERT_TRUE(WaitUntil([&] { return ClientLinesFor("keyup", kDelete).size() >= 3; }, 5000));
  RunFor(300);
  EXPECT_EQ(ClientLinesFor("key", kDelete).size(), 3u) << "one backspace for each typed character";
  macro.reset();
}

}  // namespace
