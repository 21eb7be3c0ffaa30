// While a HUD holds the keyboard, the hot-key triggers still come first: a further Command-Tab
// is the switcher trigger's again (the way an open switcher hears that its key fired once more),
// other hot keys still run their macros, and the HUD gets only the keys no trigger takes.
#include <gmock/gmock.h>

#include "desktop/HudKeyboardGrab.h"
#include "support/HotKeyTestSupport.h"

namespace {

using Strings = std::vector<std::string>;
using ::testing::ElementsAre;
constexpr UInt16 kKeyTab = 48, kKeyK = 40, kKeyA = 0, kKeyCommand = 55, kKeyShift = 56;

class THotKeyTriggersDuringHudGrabTest : public HotKeyTest {
 protected:
  void SetUp() override {
    HotKeyTest::SetUp();
    mHud.OnKeyDown([this](const qvdesktop::KeyEvent& e) { mHudEvents.push_back("down " + std::to_string(e.macKey)); });
    mHud.OnKeyUp([this](const qvdesktop::KeyEvent& e) { mHudEvents.push_back("up " + std::to_string(e.macKey)); });
    mHud.OnModifiersChanged([this](uint32_t m) { mHudEvents.push_back("modifiers " + std::to_string(m)); });
  }
  void TearDown() override {
    mHud.End();
    HotKeyTest::TearDown();
  }
  qvdesktop::HudKeyboardGrab mHud;
  Strings mHudEvents;
};

TEST_F(THotKeyTriggersDuringHudGrabTest, TriggersTakeTheirKeysFirst) {
  AddHotKey(kKeyTab, cmdKey, THotKeyTrigger::Pressed, "switcher");
  AddHotKey(kKeyK, cmdKey | controlKey, THotKeyTrigger::Pressed, "other");
  mSim->Input().PressKey(kKeyCommand);
  mSim->Input().PressKey(kKeyTab);
  Settle();
  ASSERT_EQ(mJournal->What(), Strings{"switcher"});
  // The switcher opens while command and Tab are still down.
  ASSERT_EQ(mHud.Begin(0x4200001, 0, cmdKey), qvdesktop::GrabStatus::Ok);
  mSim->Input().ReleaseKey(kKeyTab);
  mSim->Input().TypeKey(kKeyTab);                // command still held: the trigger's once more
  mSim->Input().PressKey(kKeyShift);
  mSim->Input().TypeKey(kKeyTab);                // command-shift-Tab: no trigger's, the HUD's
  mSim->Input().ReleaseKey(kKeyShift);
  mSim->Input().TypeKey(kKeyK, controlKey);      // command-control-K: the other macro's
  mSim->Input().TypeKey(kKeyA);
  mSim->Input().ReleaseKey(kKeyCommand);
  Settle();
  EXPECT_EQ(mJournal->What(), (Strings{"switcher", "switcher", "other"}));
  EXPECT_THAT(mHudEvents, ElementsAre("modifiers 768", "down 48", "up 48", "modifiers 256",
                                      "modifiers 4352", "modifiers 256",  // control around K
                                      "down 0", "up 0", "modifiers 0"));
}

}  // namespace
