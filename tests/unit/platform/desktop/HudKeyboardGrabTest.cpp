// The keyboard grab of a HUD on the simulated desktop: what Begin answers, the order in which a
// key goes to the hot keys and then to the HUD, the modifier keys as changes of the held
// modifiers (the one made before the grab included), and nothing left held after End.
#include <gmock/gmock.h>

#include <memory>

#include "desktop/HudKeyboardGrab.h"
#include "desktop/MacKeyCodes.h"
#include "support/SimDesktopFixture.h"

namespace qvdesktop::sim {
namespace {

using ::testing::ElementsAre;

constexpr uint16_t kMacA = 0, kMacF5 = 96;
constexpr WindowId kHudWindow = 0x4200001;

class HudKeyboardGrabTest : public SimDesktopFixture {
 protected:
  void SetUp() override {
    // The grab reaches the desktop as the rest of the engine does; the fixture's stays owned here.
    mPrevious = SetCurrentDesktop(std::unique_ptr<Desktop>(&mSim));
    mProgram = mSim.StartProgram("Typist", {"Typist"});
    Settle();
    mWindow = FirstWindowOf(mProgram);
    ASSERT_EQ(ActivateWindow(mWindow), true);
    mGrab = std::make_unique<HudKeyboardGrab>();
    mGrab->OnKeyDown([this](const KeyEvent& e) { mEvents.push_back("down " + Describe(e)); });
    mGrab->OnKeyUp([this](const KeyEvent& e) { mEvents.push_back("up " + Describe(e)); });
    mGrab->OnModifiersChanged([this](uint32_t m) { mEvents.push_back("modifiers " + std::to_string(m)); });
  }
  void TearDown() override {
    mGrab.reset();
    SetCurrentDesktop(std::move(mPrevious)).release();
  }
  static std::string Describe(const KeyEvent& e) {
    std::string text = std::to_string(e.macKey) + " " + std::to_string(e.modifiers);
    if (e.character) text += " '" + std::string(1, static_cast<char>(e.character)) + "'";
    if (e.characterIgnoringModifiers) text += " '" + std::string(1, static_cast<char>(e.characterIgnoringModifiers)) + "'";
    if (e.repeat) text += " repeat";
    return text;
  }
  SimInput& Input() { return mSim.Input(); }

  std::unique_ptr<Desktop> mPrevious;
  ProcessIdentity mProgram;
  WindowId mWindow = kNoWindow;
  std::unique_ptr<HudKeyboardGrab> mGrab;
  std::vector<std::string> mEvents;
};

TEST_F(HudKeyboardGrabTest, BeginAnswersWhatTheDesktopSaysAndRefusedTakesNothing) {
  struct Case {
    const char* name;
    void (*arrange)(SimDesktop&);
    GrabStatus expected;
  };
  const Case cases[] = {
      {"free", [](SimDesktop&) {}, GrabStatus::Ok},
      {"held elsewhere", [](SimDesktop& sim) { sim.Input().HoldKeyboardElsewhere(true); }, GrabStatus::HeldByOtherClient},
      {"frozen elsewhere", [](SimDesktop& sim) { sim.Input().FreezeKeyboardElsewhere(true); }, GrabStatus::Frozen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mSim.Log().Clear();
    c.arrange(mSim);
    EXPECT_EQ(mGrab->Begin(kHudWindow, 0, kModifierCommand), c.expected);
    EXPECT_EQ(mGrab->IsHeld(), c.expected == GrabStatus::Ok);
    mGrab->End();
    Input().HoldKeyboardElsewhere(false);
    if (c.expected == GrabStatus::Ok)
      EXPECT_THAT(mSim.Log().Descriptions(), ElementsAre("grab keyboard 0x4200001", "ungrab keyboard"));
    else
      EXPECT_TRUE(mSim.Log().Descriptions().empty());
  }
  // A refused grab leaves the keys where they were going.
  Input().TypeKey(kMacA);
  Settle();
  EXPECT_EQ(mSim.Windows().TypedText(mWindow), "a");
  EXPECT_TRUE(mEvents.empty());
}

TEST_F(HudKeyboardGrabTest, FailureTextNamesTheLikelyHolder) {
  Input().SetWindowManagerName("Openbox");
  EXPECT_EQ(HudKeyboardGrab::DescribeFailure(GrabStatus::HeldByOtherClient),
            "The keyboard is not available for the switcher: another program holds it, perhaps Openbox. Close its "
            "menu or switcher and try again.");
  Input().SetWindowManagerName("");
  EXPECT_EQ(HudKeyboardGrab::DescribeFailure(GrabStatus::Frozen),
            "The keyboard is not available for the switcher: another program holds it.");
  EXPECT_EQ(HudKeyboardGrab::DescribeFailure(GrabStatus::Failed), "The keyboard is not available for the switcher (failed).");
}

// Command held from the hot key: shift and back, a letter, then command let go.
TEST_F(HudKeyboardGrabTest, ModifierKeysComeAsChangesAndOtherKeysWithTheirCharacters) {
  Input().PressKey(kMacKeyCommand);
  Settle();
  ASSERT_EQ(mGrab->Begin(kHudWindow, 0, kModifierCommand), GrabStatus::Ok);
  Input().PressKey(kMacKeyShift);
  Input().PressKey(kMacA);
  Input().PressKey(kMacA);  // held: auto-repeat
  Input().ReleaseKey(kMacA);
  Input().ReleaseKey(kMacKeyShift);
  Input().PressKey(kMacKeyCapsLock);  // no modifier of a hot key: nothing to tell
  Input().ReleaseKey(kMacKeyCapsLock);
  Input().ReleaseKey(kMacKeyCommand);
  Settle();
  EXPECT_THAT(mEvents, ElementsAre("modifiers 768",                  // shift with command
                                   "down 0 768 'A' 'A'",             // command ignored, shift kept
                                   "down 0 768 'A' 'A' repeat", "up 0 768",
                                   "modifiers 256",                  // shift up
                                   "modifiers 0"));                  // command up: the HUD commits
  EXPECT_EQ(mSim.Windows().TypedText(mWindow), "");
}

// The user lets go of command before the HUD's window is up: the release went to the window in
// front, and only the key state tells. Once, at once, and not from inside Begin.
TEST_F(HudKeyboardGrabTest, ModifierLetGoBeforeTheGrabIsReportedAtOnce) {
  Input().PressKey(kMacKeyCommand);
  Input().ReleaseKey(kMacKeyCommand);
  Settle();
  ASSERT_EQ(mGrab->Begin(kHudWindow, 0, kModifierCommand), GrabStatus::Ok);
  EXPECT_TRUE(mEvents.empty()) << "never from inside Begin";
  Settle();
  EXPECT_THAT(mEvents, ElementsAre("modifiers 0"));

  // Let go while its release was still on its way: the release tells nothing new.
  mGrab->End();
  mEvents.clear();
  Input().PressKey(kMacKeyCommand);
  Settle();
  Input().ReleaseKey(kMacKeyCommand);
  ASSERT_EQ(mGrab->Begin(kHudWindow, 0, kModifierCommand), GrabStatus::Ok);
  Input().TypeKey(kMacA);
  Settle();
  EXPECT_THAT(mEvents, ElementsAre("modifiers 0", "down 0 0 'a' 'a'", "up 0 0"));

  // Still held: nothing to tell.
  mGrab->End();
  mEvents.clear();
  Input().PressKey(kMacKeyCommand);
  Settle();
  ASSERT_EQ(mGrab->Begin(kHudWindow, 0, kModifierCommand), GrabStatus::Ok);
  Settle();
  EXPECT_TRUE(mEvents.empty());
  Input().ReleaseKey(kMacKeyCommand);
  Settle();
  EXPECT_THAT(mEvents, ElementsAre("modifiers 0"));
}

TEST_F(HudKeyboardGrabTest, HotKeysTakeTheirKeysFirstAndTheHudGetsTheRest) {
  std::vector<std::string> order;
  mSim.GetHotKeys().Grab(kMacKeyTab, kModifierCommand, [&](bool pressed) { order.push_back(pressed ? "tab hot key" : "tab hot key up"); });
  mSim.GetHotKeys().Grab(kMacF5, 0, [&](bool pressed) { if (pressed) order.push_back("F5 hot key"); });
  mGrab->OnKeyDown([&](const KeyEvent& e) { order.push_back("hud " + std::to_string(e.macKey)); });
  mGrab->OnModifiersChanged([&](uint32_t m) { order.push_back("hud modifiers " + std::to_string(m)); });
  Input().PressKey(kMacKeyCommand);
  Settle();
  ASSERT_EQ(mGrab->Begin(kHudWindow, 0, kModifierCommand), GrabStatus::Ok);
  Input().PressKey(kMacKeyTab);
  Input().ReleaseKey(kMacKeyTab);
  Input().TypeKey(kMacF5);
  Input().ReleaseKey(kMacKeyCommand);
  Input().TypeKey(kMacKeyTab);  // without command: no hot key's
  Input().TypeKey(kMacA);
  Settle();
  EXPECT_THAT(order, ElementsAre("tab hot key", "tab hot key up", "hud 96", "hud modifiers 0", "hud 48", "hud 0"))
      << "F5 with command held is no hot key; the HUD has it";
  order.clear();
  Input().TypeKey(kMacF5);
  Settle();
  EXPECT_THAT(order, ElementsAre("F5 hot key"));

  // After End the keys go to the window in front again, and another grab can be had.
  mGrab->End();
  order.clear();
  Input().TypeKey(kMacA);
  Settle();
  EXPECT_TRUE(order.empty());
  EXPECT_EQ(mSim.Windows().TypedText(mWindow), "a");
  EXPECT_EQ(mSim.GetHotKeys().GrabKeyboard(mWindow, 0, 0, {}), GrabStatus::Ok);
  mSim.GetHotKeys().UngrabKeyboard();
}

TEST_F(HudKeyboardGrabTest, ALaterGrabTakesTheKeyboardOverAndAHandlerMayEndItsOwn) {
  HudKeyboardGrab other;
  std::vector<std::string> otherEvents;
  other.OnKeyDown([&](const KeyEvent& e) { otherEvents.push_back("down " + std::to_string(e.macKey)); });
  ASSERT_EQ(mGrab->Begin(kHudWindow, 0, 0), GrabStatus::Ok);
  ASSERT_EQ(other.Begin(kHudWindow + 1, 0, 0), GrabStatus::Ok);
  EXPECT_FALSE(mGrab->IsHeld());
  mGrab->End();  // no longer its grab to release
  Input().TypeKey(kMacA);
  Settle();
  EXPECT_THAT(otherEvents, ElementsAre("down 0"));
  EXPECT_TRUE(mEvents.empty());

  // A HUD that closes on a key: the keys after it are the window's.
  other.OnKeyDown([&](const KeyEvent&) { other.End(); });
  Input().TypeKey(kMacKeyEscape);
  Input().TypeKey(kMacA);
  Settle();
  EXPECT_FALSE(other.IsHeld());
  EXPECT_EQ(mSim.Windows().TypedText(mWindow), "a");
}

}  // namespace
}  // namespace qvdesktop::sim
