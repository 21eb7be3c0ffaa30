// The program switcher HUD on the simulated desktop under the test clock: opening and advancing
// by identifier, keys through the keyboard grab, marks then the commit's effects, the quick tap,
// Escape, and a second commit during the fade.
#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <algorithm>

#include "Actions/AProgramSwitcher.h"
#include "Actions/ASwitcherPresenters.h"
#include "CFMethods/CFContainer.h"
#include "ProgramSwitcher/PSDisplayViewAdapter.h"
#include "ProgramSwitcher/PSExcludedApplications.h"
#include "ProgramSwitcher/PSHUDController.h"
#include "ProgramSwitcher/PSOpenSwitchers.h"
#include "ProgramSwitcher/PSSwitcherApplicationList.h"
#include "Utility/ZXSwitcherWindowKeys.h"
#include "desktop/MacKeyCodes.h"
#include "desktop/sim/SimLog.h"
#include "support/SimApplicationsTestSupport.h"

namespace {

using qvdesktop::sim::SimLogEntry;
constexpr uint16_t kKeyQ = 12, kKeyH = 4, kKeyTab = 48, kKeyEscape = 53, kKeyReturn = 36;
constexpr UInt32 kCommand = 0x0100;

class PSHUDControllerTest : public SimApplicationsTest {
 protected:
  void SetUp() override {
    SimApplicationsTest::SetUp();
    ResetSwitcherWindowKeysForTesting();
    ResetExcludedApplicationsForTesting();
    // The offscreen platform has no opacity, masks or stacking and says so at every call.
    QLoggingCategory::setFilterRules("default.warning=false");
    mSim->ScreenSetup().SetScreens({{"screen", {0, 0, 1200, 900}, {0, 0, 1200, 900}, true}});
    for (const char* name : {"Alpha", "Beta", "Gamma"}) InstallApplication(name);
    XRunningApplicationsList::Start();
    mAlpha = StartApplication("Alpha");
    mBeta = StartApplication("Beta");
    mGamma = StartApplication("Gamma");  // in front, Beta before it
    PSRegisterProgramSwitcher();
  }
  void TearDown() override {
    PSReleaseProgramSwitchers();
    SetProgramSwitcherPresenter({});
    QLoggingCategory::setFilterRules("");
    ResetSwitcherWindowKeysForTesting();
    ResetExcludedApplicationsForTesting();
    SimApplicationsTest::TearDown();
  }

  // Opens the HUD as the hot key does, with Command held unless told otherwise.
  PSHUDController* Open(bool inHoldCommand = true) {
    if (inHoldCommand) mSim->Input().PressKey(qvdesktop::kMacKeyCommand);
    Settle();
    mSim->Log().Clear();
    UInt32 modifiers = kCommand;
    EXPECT_TRUE(PresentProgramSwitcher(mAction.GetUniqueID(), &mAction, &modifiers));
    return PSFindOpenSwitcher(mAction.GetUniqueID());
  }
  void Type(uint16_t inKey) {
    mSim->Input().PressKey(inKey);
    mSim->Input().ReleaseKey(inKey);
    Settle();
  }
  void ReleaseCommand() {
    mSim->Input().ReleaseKey(qvdesktop::kMacKeyCommand);
    Settle(0.5);  // the fade and the activation
  }
  std::string Selected(PSHUDController& inHUD) {
    return inHUD.nameAtIndex(inHUD.SelectionIndex()).toStdString();
  }
  size_t Count(SimLogEntry::Kind inKind) {
    const auto& entries = mSim->Log().Entries();
    return std::count_if(entries.begin(), entries.end(), [&](const SimLogEntry& e) { return e.kind == inKind; });
  }
  bool Front(const ProcessSerialNumber& inPSN) {
    return SamePSN(XRunningApplicationsList::GetFrontProcess(), inPSN);
  }

  AProgramSwitcher mAction;
  ProcessSerialNumber mAlpha{}, mBeta{}, mGamma{};
};

TEST_F(PSHUDControllerTest, OpensOncePerIdentifierAndEachFurtherFiringAdvances) {
  PSHUDController* hud = Open();
  ASSERT_NE(hud, nullptr);
  EXPECT_TRUE(hud->panel()->isVisible());
  EXPECT_EQ(Count(SimLogEntry::Kind::GrabKeyboard), 1u);
  // Most recently used first, the application active before the front one selected; the engine
  // itself is not listed.
  ASSERT_EQ(hud->Count(), 3);
  EXPECT_EQ(hud->nameAtIndex(0).toStdString(), "Gamma App");
  EXPECT_EQ(Selected(*hud), "Beta App");

  UInt32 modifiers = kCommand;
  EXPECT_FALSE(PresentProgramSwitcher(mAction.GetUniqueID(), &mAction, &modifiers));
  EXPECT_EQ(Selected(*hud), "Alpha App");
  EXPECT_FALSE(PresentProgramSwitcher(mAction.GetUniqueID(), &mAction, &modifiers));
  EXPECT_EQ(Selected(*hud), "Gamma App");  // the row wraps

  // A copy shares the identifier; another action opens a HUD of its own.
  AProgramSwitcher copy(mAction), other;
  EXPECT_FALSE(PresentProgramSwitcher(copy.GetUniqueID(), &copy, &modifiers));
  EXPECT_TRUE(PresentProgramSwitcher(other.GetUniqueID(), &other, &modifiers));
  PSHUDController* second = PSFindOpenSwitcher(other.GetUniqueID());
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, hud);
}

TEST_F(PSHUDControllerTest, MarksAreAppliedWhenTheModifierIsReleased) {
  PSHUDController* hud = Open();
  ASSERT_NE(hud, nullptr);
  Type(kKeyQ);  // Beta: quit
  Type(kKeyTab);
  Type(kKeyH);  // Alpha: hide
  Type(kKeyTab);
  ASSERT_EQ(Selected(*hud), "Gamma App");
  EXPECT_TRUE(hud->stopAtIndex(1));
  EXPECT_TRUE(hud->disabledAtIndex(2));
  EXPECT_TRUE(hud->panel()->isVisible());

  ReleaseCommand();
  Settle(1.0);
  EXPECT_FALSE(hud->panel()->isVisible());
  EXPECT_EQ(PSFindOpenSwitcher(mAction.GetUniqueID()), nullptr);
  EXPECT_EQ(Count(SimLogEntry::Kind::UngrabKeyboard), 1u);
  EXPECT_TRUE(Front(mGamma));
  EXPECT_FALSE(XRunningApplicationsList::IsProcessRunning(mBeta));
  EXPECT_FALSE(IsProcessVisible(&mAlpha));
}

TEST_F(PSHUDControllerTest, AQuickTapSwitchesToThePreviousApplicationAtOnce) {
  // Without a compositing manager the panel closes at once: the HUD has gone when the call returns.
  EXPECT_EQ(Open(/*inHoldCommand=*/false), nullptr);
  Settle(0.5);
  EXPECT_TRUE(Front(mBeta));
  EXPECT_EQ(PSFindOpenSwitcher(mAction.GetUniqueID()), nullptr);
  EXPECT_EQ(Count(SimLogEntry::Kind::UngrabKeyboard), 1u);
  EXPECT_EQ(Count(SimLogEntry::Kind::Activate), 1u);  // no focus given back to Gamma after it
}

TEST_F(PSHUDControllerTest, EscapeClosesWithNothingChangedAndLosesTheMarks) {
  PSHUDController* hud = Open();
  ASSERT_NE(hud, nullptr);
  Type(kKeyQ);
  Type(kKeyEscape);
  EXPECT_FALSE(hud->panel()->isVisible());
  EXPECT_EQ(Count(SimLogEntry::Kind::UngrabKeyboard), 1u);
  ReleaseCommand();  // the HUD has gone: nothing commits now
  EXPECT_TRUE(XRunningApplicationsList::IsProcessRunning(mBeta));
  EXPECT_TRUE(Front(mGamma));
  EXPECT_EQ(Count(SimLogEntry::Kind::Terminate) + Count(SimLogEntry::Kind::Close), 0u);

  // Reopened, the HUD starts without the marks.
  hud = Open();
  ASSERT_NE(hud, nullptr);
  EXPECT_FALSE(hud->stopAtIndex(1));
}

TEST_F(PSHUDControllerTest, ModifierChangesRetreatWithShiftAndCommitOtherwise) {
  const struct {
    const char* what;
    std::vector<UInt32> changes;
    const char* selected;  // "" when the HUD committed
  } cases[] = {
      {"shift moves back", {kCommand | 0x0200}, "Gamma App"},
      {"releasing shift does nothing", {kCommand | 0x0200, kCommand}, "Gamma App"},
      {"caps lock does not count", {kCommand | 0x0400}, "Beta App"},
      {"option commits", {kCommand | 0x0800}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PSHUDController* hud = Open();
    ASSERT_NE(hud, nullptr);
    for (UInt32 m : c.changes) hud->FlagsChanged(m);
    EXPECT_EQ(hud->IsOpen() && !hud->panel()->IsClosing() ? Selected(*hud) : std::string(), c.selected);
    hud->panel()->CloseWindowNow();
    mSim->Input().ReleaseKey(qvdesktop::kMacKeyCommand);
    Settle(0.5);
  }
}

TEST_F(PSHUDControllerTest, ASecondCommitDuringTheFadeDoesNothing) {
  mSim->ScreenSetup().SetCompositingManager(true);  // so that the panel fades
  PSHUDController* hud = Open();
  ASSERT_NE(hud, nullptr);
  hud->MouseUpOnItem(2);  // Alpha
  ASSERT_TRUE(hud->panel()->IsClosing());
  EXPECT_TRUE(hud->panel()->isVisible());
  hud->MouseUpOnItem(1);  // a double click's second release
  hud->CommitChangesAndClose();
  hud->PerformKeyEquivalent({13, false, false});
  hud->TriggerFired();
  Settle(1.0);
  EXPECT_TRUE(Front(mAlpha));
  EXPECT_EQ(Count(SimLogEntry::Kind::Activate), 1u);
  EXPECT_FALSE(hud->panel()->isVisible());
}

}  // namespace
