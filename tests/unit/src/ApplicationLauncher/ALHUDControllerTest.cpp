// The application launcher on the simulated desktop under the test clock: what it lists and
// preselects, the keys through the keyboard grab (type-ahead, the arrows and their jumps to the
// ends, modifier changes that never commit), the commit, the one launcher at a time with its
// replacement during a fade, a launch that fails, and the contextual menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QLoggingCategory>
#include <QMenu>
#include <algorithm>
#include <map>

#include "Actions/AApplicationLauncher.h"
#include "Actions/ASwitcherPresenters.h"
#include "ApplicationLauncher/ALContextualMenu.h"
#include "ApplicationLauncher/ALHUDController.h"
#include "ApplicationLauncher/ALOpenLauncher.h"
#include "CFMethods/CFContainer.h"
#include "CoreFoundation/CFNumber.h"
#include "ProgramSwitcher/PSExcludedApplications.h"
#include "ProgramSwitcher/PSKeyCommands.h"
#include "Utility/ApplicationCollection.h"
#include "Utility/ZXSwitcherWindowKeys.h"
#include "Views/CoverFlowView.h"
#include "desktop/MacKeyCodes.h"
#include "desktop/sim/SimLog.h"
#include "support/EventLoopWaits.h"
#include "support/FakeNotificationServer.h"
#include "support/SimApplicationsTestSupport.h"

namespace {

using qvdesktop::sim::SimLogEntry;
constexpr UInt32 kCommand = 0x0100, kShift = 0x0200, kOption = 0x0800, kControl = 0x1000;
constexpr UInt32 kHotKeyModifiers = kControl | kCommand;
constexpr uint16_t kKeyG = 5, kKeyE = 14, kKeyReturn = 36, kKeyEscape = 53;

class ALHUDControllerTest : public SimApplicationsTest {
 protected:
  void SetUp() override {
    SimApplicationsTest::SetUp();
    ResetSwitcherWindowKeysForTesting();
    ResetApplicationFoldersForTesting();
    ResetExcludedApplicationsForTesting();
    QLoggingCategory::setFilterRules("default.warning=false");
    mSim->ScreenSetup().SetScreens({{"screen", {0, 0, 1600, 900}, {0, 0, 1600, 900}, true}});
    for (const char* name : {"Delta", "Alpha", "Epsilon", "Gamma", "Beta"}) mEntries[name] = InstallApplication(name);
    XRunningApplicationsList::Start();
    mAlpha = StartApplication("Alpha");
    mBeta = StartApplication("Beta");  // in front, Alpha before it
    ALRegisterApplicationLauncher();
  }
  void TearDown() override {
    ALReleaseApplicationLauncher();
    SetApplicationLauncherPresenter({});
    QLoggingCategory::setFilterRules("");
    ResetApplicationFoldersForTesting();
    ResetSwitcherWindowKeysForTesting();
    // A commit that hides others reads the excluded applications once and keeps them.
    ResetExcludedApplicationsForTesting();
    SimApplicationsTest::TearDown();
  }

  // Opens the launcher as Control+Super+Tab does, the two modifiers held.
  ALHUDController* Open(AApplicationLauncher& inAction) {
    mSim->Input().PressKey(qvdesktop::kMacKeyControl);
    mSim->Input().PressKey(qvdesktop::kMacKeyCommand);
    Settle();
    mSim->Log().Clear();
    UInt32 modifiers = kHotKeyModifiers;
    EXPECT_TRUE(PresentApplicationLauncher(inAction.GetUniqueID(), &inAction, &modifiers));
    return ALOpenLauncher();
  }
  ALHUDController* Open() { return Open(mAction); }
  void ReleaseModifiers() {
    mSim->Input().ReleaseKey(qvdesktop::kMacKeyCommand);
    mSim->Input().ReleaseKey(qvdesktop::kMacKeyControl);
    Settle();
  }
  void Type(uint16_t inKey) {
    mSim->Input().PressKey(inKey);
    mSim->Input().ReleaseKey(inKey);
    Settle();
  }
  static std::string Selected(ALHUDController& inHUD) { return inHUD.NameAtIndex(inHUD.SelectionIndex()).toStdString(); }
  static std::vector<std::string> Names(ALHUDController& inHUD) {
    std::vector<std::string> names;
    for (CFIndex i = 0; i < inHUD.Count(); ++i) names.push_back(inHUD.NameAtIndex(i).toStdString());
    return names;
  }
  size_t Count(SimLogEntry::Kind inKind) {
    const auto& entries = mSim->Log().Entries();
    return std::count_if(entries.begin(), entries.end(), [&](const SimLogEntry& e) { return e.kind == inKind; });
  }
  std::vector<std::string> Launched() {
    std::vector<std::string> launched;
    for (const SimLogEntry& e : mSim->Log().Entries())
      if (e.kind == SimLogEntry::Kind::Launch) launched.push_back(e.text.substr(0, e.text.find(':')));
    return launched;
  }
  std::vector<std::string> LogLinesWith(const std::string& inPart) const {
    std::vector<std::string> found;
    for (const std::string& message : LogMessages())
      if (message.find(inPart) != std::string::npos) found.push_back(message);
    return found;
  }
  bool Front(const ProcessSerialNumber& inPSN) { return SamePSN(XRunningApplicationsList::GetFrontProcess(), inPSN); }
  void SetMask(SInt16 inMask) {
    CFContainer<CFMutableDictionaryRef> dictionary(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    mAction.SaveToDictionary(dictionary.Get());
    const int mask = inMask;
    CFContainer<CFNumberRef> number(CFNumberCreate(nullptr, kCFNumberIntType, &mask));
    CFDictionarySetValue(dictionary.Get(), CFSTR("ApplicationMask"), number.Get());
    mAction.LoadFromDictionary(dictionary.Get());
  }
  void CloseAndRelease(ALHUDController& inHUD) {
    inHUD.panel()->CloseWindowNow();
    ReleaseModifiers();
  }

  AApplicationLauncher mAction;
  std::map<std::string, qvdesktop::DesktopEntry> mEntries;
  ProcessSerialNumber mAlpha{}, mBeta{};
};

TEST_F(ALHUDControllerTest, ListsTheSourcesByNameAndPreselectsTheMostRecentNotRunning) {
  // Without a recent application that has quit: the one active before the front one.
  ALHUDController* hud = Open();
  ASSERT_NE(hud, nullptr);
  EXPECT_TRUE(hud->panel()->isVisible());
  EXPECT_EQ(Names(*hud), (std::vector<std::string>{"Alpha App", "Beta App", "Delta App", "Epsilon App", "Gamma App"}));
  EXPECT_EQ(Selected(*hud), "Alpha App");
  CloseAndRelease(*hud);

  // Gamma ran and quit: it is the most recent application that does not run.
  Exit(StartApplication("Gamma"));
  UserActivates(mBeta);
  hud = Open();
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(Selected(*hud), "Gamma App");
  CloseAndRelease(*hud);

  // Only the recent ones: the running applications are not offered.
  SetMask(AApplicationLauncher::kRecentApplications);
  hud = Open();
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(Names(*hud), (std::vector<std::string>{"Gamma App"}));
  CloseAndRelease(*hud);
}

TEST_F(ALHUDControllerTest, ItOpensStandingOnThePreselectionAndKeepsItsTilesWhileTheListStays) {
  ALHUDController* hud = Open();
  ASSERT_NE(hud, nullptr);
  hud->CoverFlow().grab();
  const int tiles = hud->CoverFlow().Tiles().Size();
  EXPECT_EQ(tiles, 5);
  hud->SetSelectionIndex(4);
  Settle(2.0);
  CloseAndRelease(*hud);

  // The same list: no glide from where the last opening left the row, and no tile made again.
  hud = Open();
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(hud->SelectionIndex(), 0);
  EXPECT_EQ(hud->CoverFlow().Position(), 0.0);
  EXPECT_EQ(hud->CoverFlow().Tiles().Size(), tiles);
  CloseAndRelease(*hud);

  // A new application: the tiles of the old list go.
  InstallApplication("Aardvark");
  hud = Open();
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(hud->NameAtIndex(0).toStdString(), "Aardvark App");
  EXPECT_EQ(Selected(*hud), "Alpha App");
  EXPECT_EQ(hud->CoverFlow().Position(), 1.0);
  EXPECT_EQ(hud->CoverFlow().Tiles().Size(), 0);
}

TEST_F(ALHUDControllerTest, OpeningAfterTheFoldersExpiredNamesTheApplicationsFromTheIndex) {
  ALHUDController* hud = Open();
  ASSERT_NE(hud, nullptr);
  CloseAndRelease(*hud);
  // The file changes behind the index's back: the names still come from what the index read.
  WriteTextFile(mEntries["Gamma"].path, "[Desktop Entry]\nType=Application\nName=Rewritten\nExec=/usr/bin/Gamma\n");
  Settle(kApplicationFoldersKeepSeconds + 1);
  hud = Open();
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(Names(*hud), (std::vector<std::string>{"Alpha App", "Beta App", "Delta App", "Epsilon App", "Gamma App"}));
}

TEST_F(ALHUDControllerTest, ArrowsStepAndJumpOnlyWithAModifierPressedAfresh) {
  // Each case opens with Control+Command held, selection on Alpha (index 0) or moved to the
  // middle first; steps are flag changes (F) or right/left arrows with modifiers (R/L).
  struct Step {
    char what;  // 'F' flags, 'R' right arrow, 'L' left arrow
    UInt32 modifiers;
  };
  const struct {
    const char* name;
    UInt32 tripped;
    std::vector<Step> steps;
    const char* selected;
  } cases[] = {
      {"a plain arrow steps", kHotKeyModifiers, {{'R', kHotKeyModifiers}, {'R', kHotKeyModifiers}}, "Delta App"},
      {"the first item stops a step back", kHotKeyModifiers, {{'L', kHotKeyModifiers}}, "Alpha App"},
      {"command of the hot key steps", kHotKeyModifiers, {{'R', kHotKeyModifiers}}, "Beta App"},
      {"command released and pressed again jumps", kHotKeyModifiers,
       {{'F', kControl}, {'F', kHotKeyModifiers}, {'R', kHotKeyModifiers}}, "Gamma App"},
      {"option jumps at once", kHotKeyModifiers, {{'R', kHotKeyModifiers | kOption}}, "Gamma App"},
      {"option of the hot key steps until released", kControl | kOption,
       {{'R', kControl | kOption}, {'F', kControl}, {'F', kControl | kOption}, {'L', kControl | kOption}}, "Alpha App"},
      {"shift pressed steps back once", kHotKeyModifiers,
       {{'R', kHotKeyModifiers}, {'R', kHotKeyModifiers}, {'F', kHotKeyModifiers | kShift}, {'F', kHotKeyModifiers | kShift}},
       "Beta App"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UInt32 modifiers = c.tripped;
    mSim->Log().Clear();
    ASSERT_TRUE(PresentApplicationLauncher(mAction.GetUniqueID(), &mAction, &modifiers));
    ALHUDController* hud = ALOpenLauncher();
    ASSERT_NE(hud, nullptr);
    hud->SetSelectionIndex(0);
    for (const Step& s : c.steps) {
      if (s.what == 'F')
        hud->FlagsChanged(s.modifiers);
      else
        hud->PerformKeyEquivalent(s.what == 'R' ? kPSRightArrow : kPSLeftArrow, s.modifiers, false);
    }
    EXPECT_EQ(Selected(*hud), c.selected);
    // Letting go of everything never commits.
    hud->FlagsChanged(0);
    EXPECT_FALSE(hud->panel()->IsClosing());
    hud->panel()->CloseWindowNow();
    Settle();
  }
}

TEST_F(ALHUDControllerTest, TypingSelectsByNameAndReturnLaunchesOrSwitches) {
  ALHUDController* hud = Open();
  ASSERT_NE(hud, nullptr);
  ReleaseModifiers();
  EXPECT_TRUE(hud->IsOpen());  // unlike the program switcher
  Type(kKeyG);
  EXPECT_EQ(Selected(*hud), "Gamma App");
  Type(kKeyE);  // "ge" matches nothing better than what follows it
  EXPECT_EQ(Selected(*hud), "Gamma App");
  Type(kKeyReturn);
  Settle(0.5);
  EXPECT_FALSE(hud->IsOpen());
  EXPECT_EQ(ALOpenLauncher(), nullptr);
  EXPECT_EQ(Launched(), (std::vector<std::string>{"org.example.Gamma.desktop"}));
  EXPECT_EQ(Count(SimLogEntry::Kind::UngrabKeyboard), 1u);

  // A running one is brought forward, nothing started.
  hud = Open();
  ASSERT_NE(hud, nullptr);
  hud->SetSelectionIndex(0);
  ASSERT_EQ(Selected(*hud), "Alpha App");
  Type(kKeyReturn);
  Settle(0.5);
  EXPECT_TRUE(Front(mAlpha));
  EXPECT_TRUE(Launched().empty());
}

TEST_F(ALHUDControllerTest, EscapeChangesNothingAndGivesTheFocusBack) {
  ALHUDController* hud = Open();
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(Count(SimLogEntry::Kind::GrabKeyboard), 1u);
  Type(kKeyEscape);
  Settle(0.5);
  EXPECT_FALSE(hud->panel()->isVisible());
  EXPECT_EQ(ALOpenLauncher(), nullptr);
  EXPECT_EQ(Count(SimLogEntry::Kind::UngrabKeyboard), 1u);
  EXPECT_TRUE(Launched().empty());
  EXPECT_TRUE(Front(mBeta));
}

TEST_F(ALHUDControllerTest, TheSameActionAdvancesAndAnotherReplacesTheLauncher) {
  AApplicationLauncher copy(mAction), other;
  ALHUDController* hud = Open();
  ASSERT_NE(hud, nullptr);
  UInt32 modifiers = kHotKeyModifiers;
  EXPECT_FALSE(PresentApplicationLauncher(mAction.GetUniqueID(), &mAction, &modifiers));
  EXPECT_EQ(Selected(*hud), "Beta App");
  EXPECT_EQ(copy.DoAction(), 0.5f);
  EXPECT_EQ(Selected(*hud), "Delta App");

  // Without a compositing manager the replaced one closes at once, and its panel serves again.
  EXPECT_EQ(other.DoAction(), 10.0f);
  EXPECT_EQ(ALOpenLauncher(), hud);
  EXPECT_TRUE(CFEqual(ALOpenLauncherIdentifier(), other.GetUniqueID()));
  EXPECT_TRUE(hud->panel()->isVisible());
  EXPECT_EQ(Selected(*hud), "Alpha App");  // set up afresh
  EXPECT_EQ(mAction.DoAction(), 10.0f);  // the first action opens afresh
}

TEST_F(ALHUDControllerTest, ALauncherOpenedDuringAFadeKeepsItsRegistration) {
  mSim->ScreenSetup().SetCompositingManager(true);
  AApplicationLauncher other;
  for (const bool committed : {true, false}) {
    SCOPED_TRACE(committed ? "after a commit" : "replacing an open launcher");
    ALHUDController* first = Open();
    ASSERT_NE(first, nullptr);
    if (committed) {
      Type(kKeyReturn);
      ASSERT_TRUE(first->panel()->IsFading());
    }
    Settle(0.05);
    EXPECT_EQ(other.DoAction(), 10.0f);
    ALHUDController* second = ALOpenLauncher();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    // The fade runs once, from the commit (or the replacement), and ends on time: a fade begun
    // again at the replacement would still run.
    EXPECT_TRUE(first->panel()->IsFading());
    Settle(committed ? 0.17 : 0.22);
    EXPECT_FALSE(first->panel()->isVisible());
    EXPECT_FALSE(first->IsOpen());
    EXPECT_EQ(ALOpenLauncher(), second);
    EXPECT_TRUE(CFEqual(ALOpenLauncherIdentifier(), other.GetUniqueID()));
    EXPECT_TRUE(second->panel()->isVisible());
    EXPECT_EQ(other.DoAction(), 0.5f);
    second->panel()->CloseWindowNow();
    ReleaseModifiers();
    Settle(0.5);
    EXPECT_EQ(ALOpenLauncher(), nullptr);
  }
}

TEST_F(ALHUDControllerTest, ARepeatedCommitDuringTheFadeDoesNothing) {
  mSim->ScreenSetup().SetCompositingManager(true);
  ALHUDController* hud = Open();
  ASSERT_NE(hud, nullptr);
  hud->SetSelectionIndex(3);  // Epsilon
  hud->CommitChangesAndClose();
  hud->CommitChangesAndClose();
  hud->PerformKeyEquivalent(13, 0, false);
  hud->TriggerFired();
  UInt32 modifiers = kHotKeyModifiers;
  EXPECT_FALSE(PresentApplicationLauncher(mAction.GetUniqueID(), &mAction, &modifiers));
  Settle(0.5);
  EXPECT_EQ(Launched(), (std::vector<std::string>{"org.example.Epsilon.desktop"}));
  EXPECT_EQ(ALOpenLauncher(), nullptr);
}

TEST_F(ALHUDControllerTest, ALaunchThatFailsSaysWhyAndTheLauncherClosesCleanly) {
  FakeNotificationServer server;
  ASSERT_TRUE(server.mRegistered);
  qvdesktop::DesktopEntry broken = InstallApplication("Broken");
  broken.exec = "\"/usr/bin/Broken";  // a quote that never closes: nothing can run it
  mSim->Index().Install(broken);
  Settle();
  ALHUDController* hud = Open();
  ASSERT_NE(hud, nullptr);
  const std::vector<std::string> names = Names(*hud);
  hud->SetSelectionIndex(std::find(names.begin(), names.end(), "Broken App") - names.begin());
  ASSERT_EQ(Selected(*hud), "Broken App");
  Type(kKeyReturn);
  Settle(0.5);
  EXPECT_FALSE(hud->IsOpen());
  EXPECT_EQ(ALOpenLauncher(), nullptr);
  EXPECT_EQ(Count(SimLogEntry::Kind::UngrabKeyboard), 1u);
  const std::string why = "org.example.Broken.desktop: unbalanced quotes in the Exec line";
  EXPECT_EQ(LogLinesWith("Broken App could not be started").size(), 1u);
  EXPECT_EQ(LogLinesWith(why).size(), 1u);
  ASSERT_TRUE(PumpUntil([&] { return !server.mCalls.empty(); }));
  EXPECT_EQ(server.mCalls[0][3].toString().toStdString(), "Broken App could not be started");
  EXPECT_EQ(server.mCalls[0][4].toString().toStdString(), why);
  // The next opening works as ever.
  ReleaseModifiers();
  EXPECT_NE(Open(), nullptr);
}

TEST_F(ALHUDControllerTest, WithNothingListedNoEntryIsTouched) {
  SetMask(0);
  ALHUDController* hud = Open();
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(hud->Count(), 0);
  EXPECT_EQ(hud->SelectionIndex(), -1);
  EXPECT_EQ(hud->PrepareContextualMenu(), nullptr);
  hud->PerformMenuCommand(ALMenuCommand::Quit);
  Type(kKeyG);
  Type(kKeyReturn);
  Settle(0.5);
  EXPECT_FALSE(hud->IsOpen());
  EXPECT_TRUE(Launched().empty());
  EXPECT_TRUE(Front(mBeta));
}

TEST_F(ALHUDControllerTest, TheMenuFitsTheSelectionAndLaunchAndHideOthersHidesTheRest) {
  StartApplication("Delta");
  UserActivates(mBeta);
  ALHUDController* hud = Open();
  ASSERT_NE(hud, nullptr);
  const struct {
    const char* entry;
    const char* launchTitle;
    bool canQuit;
  } cases[] = {{"Alpha App", "Switch To", true}, {"Epsilon App", "Launch", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    const std::vector<std::string> names = Names(*hud);
    hud->SetSelectionIndex(std::find(names.begin(), names.end(), c.entry) - names.begin());
    QMenu* menu = hud->PrepareContextualMenu();
    ASSERT_NE(menu, nullptr);
    std::map<ALMenuCommand, QAction*> items;
    for (QAction* item : menu->actions())
      if (!item->isSeparator()) items[ALContextualMenu::CommandOf(*item)] = item;
    EXPECT_EQ(items[ALMenuCommand::None]->text().toStdString(), c.entry);
    EXPECT_FALSE(items[ALMenuCommand::None]->isEnabled());
    EXPECT_EQ(items[ALMenuCommand::Launch]->text().toStdString(), c.launchTitle);
    EXPECT_EQ(items[ALMenuCommand::Quit]->isEnabled(), c.canQuit);
    EXPECT_EQ(items[ALMenuCommand::QuitRelaunch]->isEnabled(), c.canQuit);
    EXPECT_TRUE(items[ALMenuCommand::Reveal]->isEnabled());
    EXPECT_TRUE(items[ALMenuCommand::LaunchAndHideOthers]->isEnabled());
  }
  hud->SetSelectionIndex(0);  // Alpha
  hud->PerformMenuCommand(ALMenuCommand::LaunchAndHideOthers);
  Settle(1.0);
  EXPECT_TRUE(Front(mAlpha));
  EXPECT_TRUE(IsProcessVisible(&mAlpha));
  EXPECT_FALSE(IsProcessVisible(&mBeta));
  EXPECT_TRUE(Launched().empty());
}

}  // namespace
