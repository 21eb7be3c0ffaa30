// The program switcher HUD on the simulated desktop under the test clock: opening and advancing
// by identifier, keys through the keyboard grab, marks then the commit's effects, the quick tap,
// Escape, a keyboard held elsewhere, the views of the window types, and a click then a second
// commit during the fade.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <algorithm>
#include <map>

#include "Actions/AProgramSwitcher.h"
#include "Actions/ASwitcherPresenters.h"
#include "CFMethods/CFContainer.h"
#include "ProgramSwitcher/PSContextualMenu.h"
#include "ProgramSwitcher/PSDisplayViewAdapter.h"
#include "ProgramSwitcher/PSExcludedApplications.h"
#include "ProgramSwitcher/PSHUDController.h"
#include "ProgramSwitcher/PSOpenSwitchers.h"
#include "ProgramSwitcher/PSSwitcherApplicationList.h"
#include "Utility/ZXSwitcherWindowKeys.h"
#include "Views/CocoaGeometry.h"
#include "Views/IconArrayBase.h"
#include "Views/IconArrayController.h"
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
    for (const char* name : {"Alpha", "Beta", "Gamma", "Delta"}) mEntries[name] = InstallApplication(name);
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
  std::vector<std::string> LogLinesWith(const std::string& inPart) const {
    std::vector<std::string> found;
    for (const std::string& message : LogMessages())
      if (message.find(inPart) != std::string::npos) found.push_back(message);
    return found;
  }
  // Through the action's dictionary form, as the editor would set it.
  void SetActionValue(CFStringRef inKey, CFTypeRef inValue) {
    CFContainer<CFMutableDictionaryRef> dictionary(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    mAction.SaveToDictionary(dictionary.Get());
    CFDictionarySetValue(dictionary.Get(), inKey, inValue);
    mAction.LoadFromDictionary(dictionary.Get());
  }
  void SetWindowType(const char* inType) {
    CFContainer<CFStringRef> type(CFStringCreateWithCString(nullptr, inType, kCFStringEncodingUTF8));
    SetActionValue(CFSTR("WindowType"), type.Get());
  }
  void SetIconSize(int inSize) {
    CFContainer<CFNumberRef> size(CFNumberCreate(nullptr, kCFNumberIntType, &inSize));
    SetActionValue(CFSTR("IconSize"), size.Get());
  }
  // A press and a release on the middle of the item's cell.
  void Click(IconArrayBase& inView, int inIndex) {
    const QRectF cell = inView.ItemRect(inIndex);
    const QPointF at =
        qvviews::WidgetRectFromCocoa(CGRectMake(cell.x(), cell.y(), cell.width(), cell.height()), inView.rect()).center();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent event(type, at, inView.mapToGlobal(at), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QCoreApplication::sendEvent(&inView, &event);
    }
  }
  bool Front(const ProcessSerialNumber& inPSN) {
    return SamePSN(XRunningApplicationsList::GetFrontProcess(), inPSN);
  }

  // The action lists the installed application as launchable.
  void IncludeApplication(const std::string& inName) {
    CFCS path(CFStringCreateWithCString(nullptr, mEntries.at(inName).path.c_str(), kCFStringEncodingUTF8));
    XApplicationList list;
    list.Append(XApplicationIdentifier(path.Get()));
    CFContainer<CFArrayRef> array(list.CreateCFArray());
    SetActionValue(CFSTR("IncludedApplications"), array.Get());
  }
  static QAction* Item(QMenu& inMenu, PSMenuCommand inCommand) {
    for (QAction* item : inMenu.actions())
      if (!item->isSeparator() && PSContextualMenu::CommandOf(*item) == inCommand) return item;
    return nullptr;
  }

  AProgramSwitcher mAction;
  std::map<std::string, qvdesktop::DesktopEntry> mEntries;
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
  // The grab reports Command let go from the event loop; without a compositing manager the
  // panel then closes at once.
  EXPECT_NE(Open(/*inHoldCommand=*/false), nullptr);
  Settle();
  EXPECT_EQ(PSFindOpenSwitcher(mAction.GetUniqueID()), nullptr);
  Settle(0.5);
  EXPECT_TRUE(Front(mBeta));
  EXPECT_EQ(PSFindOpenSwitcher(mAction.GetUniqueID()), nullptr);
  EXPECT_EQ(Count(SimLogEntry::Kind::UngrabKeyboard), 1u);
  EXPECT_EQ(Count(SimLogEntry::Kind::Activate), 1u);  // no focus given back to Gamma after it
}

TEST_F(PSHUDControllerTest, AKeyboardHeldElsewhereClosesTheHUDWithNothingChanged) {
  for (const bool frozen : {false, true}) {
    SCOPED_TRACE(frozen ? "frozen" : "held");
    if (frozen)
      mSim->Input().FreezeKeyboardElsewhere(true);
    else
      mSim->Input().HoldKeyboardElsewhere(true);
    PSHUDController* hud = Open();
    EXPECT_EQ(hud, nullptr);
    EXPECT_EQ(Count(SimLogEntry::Kind::GrabKeyboard), 0u);
    EXPECT_EQ(LogLinesWith("The keyboard is not available for the switcher").size(), frozen ? 2u : 1u);
    mSim->Input().HoldKeyboardElsewhere(false);
    ReleaseCommand();
    EXPECT_TRUE(Front(mGamma));
    EXPECT_EQ(Count(SimLogEntry::Kind::Terminate), 0u);
  }
  // The keyboard free again, the next opening works.
  PSHUDController* hud = Open();
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(Count(SimLogEntry::Kind::GrabKeyboard), 1u);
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

TEST_F(PSHUDControllerTest, EachWindowTypeShowsItsViewAndMovesAsItDoes) {
  const struct {
    const char* type;
    bool coverFlow;
  } cases[] = {
      {"VerticalList", false}, {"HorizontalIcons", false}, {"IconGrid", false}, {"CoverFlow", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    SetWindowType(c.type);
    PSHUDController* hud = Open();
    ASSERT_NE(hud, nullptr);
    QWidget* shown = hud->Content().view();
    EXPECT_EQ(hud->Content().isCoverFlow(), c.coverFlow);
    EXPECT_TRUE(shown->isVisible());
    int visible = 0;
    for (QWidget* view : shown->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      visible += view->isVisible();
    EXPECT_EQ(visible, 1);
    EXPECT_EQ(Selected(*hud), "Beta App");
    UInt32 modifiers = kCommand;
    PresentProgramSwitcher(mAction.GetUniqueID(), &mAction, &modifiers);
    EXPECT_EQ(Selected(*hud), "Alpha App");
    // From the last entry the icon arrays wrap round, the cover flow stays.
    PresentProgramSwitcher(mAction.GetUniqueID(), &mAction, &modifiers);
    EXPECT_EQ(Selected(*hud), c.coverFlow ? "Alpha App" : "Gamma App");
    Type(kKeyTab);
    EXPECT_EQ(Selected(*hud), c.coverFlow ? "Alpha App" : "Beta App");
    hud->panel()->CloseWindowNow();
    mSim->Input().ReleaseKey(qvdesktop::kMacKeyCommand);
    Settle(0.5);
  }
}

TEST_F(PSHUDControllerTest, IconsComeAtTheActionsSizeWithTheMarksAsBadges) {
  SetIconSize(32);
  PSHUDController* hud = Open();
  ASSERT_NE(hud, nullptr);
  auto* view = dynamic_cast<IconArrayBase*>(hud->Content().view());
  ASSERT_NE(view, nullptr);
  IconArrayController& source = *view->controller();
  ASSERT_EQ(source.Count(), 3);
  const QList<QSize> sizes = source.iconAtIndex(1).GetImage().availableSizes();
  ASSERT_EQ(sizes.size(), 1);
  EXPECT_EQ(sizes.front(), QSize(32, 32));
  Type(kKeyQ);  // Beta
  EXPECT_TRUE(source.stopAtIndex(1));
  EXPECT_FALSE(source.stopAtIndex(0));
  EXPECT_FALSE(source.closeAtIndex(1));
  EXPECT_EQ(source.nameAtIndex(2).toStdString(), "Alpha App");
}

TEST_F(PSHUDControllerTest, AClickCommitsItsItemAndASecondDuringTheFadeDoesNothing) {
  mSim->ScreenSetup().SetCompositingManager(true);  // so that the panel fades
  PSHUDController* hud = Open();
  ASSERT_NE(hud, nullptr);
  auto* view = dynamic_cast<IconArrayBase*>(hud->Content().view());
  ASSERT_NE(view, nullptr);
  Click(*view, 2);  // Alpha
  ASSERT_TRUE(hud->panel()->IsClosing());
  EXPECT_TRUE(hud->panel()->isVisible());
  Click(*view, 1);  // a double click's second release
  hud->CommitChangesAndClose();
  hud->PerformKeyEquivalent({13, false, false});
  hud->TriggerFired();
  Settle(1.0);
  EXPECT_TRUE(Front(mAlpha));
  EXPECT_EQ(Count(SimLogEntry::Kind::Activate), 1u);
  EXPECT_FALSE(hud->panel()->isVisible());
}

TEST_F(PSHUDControllerTest, TheContextualMenuFitsTheSelectedEntry) {
  IncludeApplication("Delta");
  enum Prep { None, WantsHidden, MarkedQuit };
  const struct {
    const char* what;
    const char* entry;
    Prep prep;
    const char* launchTitle;
    const char* showHideTitle;
    bool canQuit;  // quit, force quit and their relaunches; show or hide too
  } cases[] = {
      {"running", "Beta App", None, "Switch To", "Hide", true},
      {"running, to be hidden", "Beta App", WantsHidden, "Switch To", "Show", true},
      {"running, marked quit", "Beta App", MarkedQuit, "Switch To", "Hide", true},
      {"not running", "Delta App", None, "Launch", "Hide", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PSHUDController* hud = Open();
    ASSERT_NE(hud, nullptr);
    for (CFIndex i = 0; i < hud->Count(); ++i)
      if (hud->nameAtIndex(i).toStdString() == c.entry) hud->SetSelectionIndex(i);
    ASSERT_EQ(Selected(*hud), c.entry);
    if (c.prep == WantsHidden) hud->MarkSelectionToShowHide();
    if (c.prep == MarkedQuit) hud->MarkSelectionToQuit(false);
    QMenu* menu = hud->PrepareContextualMenu();
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> items = menu->actions();
    ASSERT_FALSE(items.isEmpty());
    EXPECT_EQ(items.front()->text().toStdString(), c.entry);  // a title, never a command
    EXPECT_FALSE(items.front()->isEnabled());
    EXPECT_EQ(Item(*menu, PSMenuCommand::Launch)->text().toStdString(), c.launchTitle);
    EXPECT_EQ(Item(*menu, PSMenuCommand::ShowHide)->text().toStdString(), c.showHideTitle);
    for (PSMenuCommand command : {PSMenuCommand::ShowHide, PSMenuCommand::Quit, PSMenuCommand::QuitRelaunch,
                                  PSMenuCommand::ForceQuit, PSMenuCommand::ForceQuitRelaunch})
      EXPECT_EQ(Item(*menu, command)->isEnabled(), c.canQuit) << int(command);
    for (PSMenuCommand command : {PSMenuCommand::Launch, PSMenuCommand::Display, PSMenuCommand::Reveal,
                                  PSMenuCommand::GetInfo, PSMenuCommand::ToggleShowRecent})
      EXPECT_TRUE(Item(*menu, command)->isEnabled()) << int(command);
    EXPECT_TRUE(Item(*menu, PSMenuCommand::ToggleShowLaunchable)->isChecked());
    EXPECT_FALSE(Item(*menu, PSMenuCommand::ToggleShowRecent)->isChecked());
    hud->panel()->CloseWindowNow();
    mSim->Input().ReleaseKey(qvdesktop::kMacKeyCommand);
    Settle(0.5);
  }
}

TEST_F(PSHUDControllerTest, ARightClickSelectsTheItemAndOpensItsMenuWithoutCommitting) {
  PSHUDController* hud = Open();
  ASSERT_NE(hud, nullptr);
  auto* view = dynamic_cast<IconArrayBase*>(hud->Content().view());
  ASSERT_NE(view, nullptr);
  const QRectF cell = view->ItemRect(2);
  const QPointF at =
      qvviews::WidgetRectFromCocoa(CGRectMake(cell.x(), cell.y(), cell.width(), cell.height()), view->rect()).center();
  QMouseEvent press(QEvent::MouseButtonPress, at, view->mapToGlobal(at), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
  QCoreApplication::sendEvent(view, &press);
  EXPECT_EQ(Selected(*hud), "Alpha App");
  QMenu* menu = hud->PrepareContextualMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->isVisible());
  EXPECT_EQ(menu->actions().front()->text().toStdString(), "Alpha App");
  EXPECT_FALSE(hud->panel()->IsClosing());
  menu->close();
}

TEST_F(PSHUDControllerTest, MenuChoicesMarkTheEntryAndRefuseWhatDoesNotApply) {
  IncludeApplication("Delta");
  PSHUDController* hud = Open();
  ASSERT_NE(hud, nullptr);
  ASSERT_EQ(Selected(*hud), "Beta App");
  hud->PerformMenuCommand(PSMenuCommand::ForceQuitRelaunch);
  EXPECT_TRUE(hud->killAtIndex(1));
  EXPECT_TRUE(hud->startAtIndex(1));
  hud->PerformMenuCommand(PSMenuCommand::Quit);  // quit replaces force quit, and no relaunch
  EXPECT_TRUE(hud->stopAtIndex(1));
  EXPECT_FALSE(hud->killAtIndex(1));
  EXPECT_FALSE(hud->startAtIndex(1));
  hud->SetSelectionIndex(3);
  ASSERT_EQ(Selected(*hud), "Delta App");
  hud->PerformMenuCommand(PSMenuCommand::Quit);
  hud->PerformMenuCommand(PSMenuCommand::ShowHide);
  EXPECT_FALSE(hud->stopAtIndex(3));
  hud->PerformMenuCommand(PSMenuCommand::Launch);  // in an icon array: marks the launch
  EXPECT_TRUE(hud->startAtIndex(3));
  EXPECT_TRUE(hud->panel()->isVisible());
  // The list option toggles through the menu too, and the menu shows it next time.
  hud->PerformMenuCommand(PSMenuCommand::ToggleShowLaunchable);
  EXPECT_EQ(hud->Count(), 3);
  EXPECT_FALSE(Item(*hud->PrepareContextualMenu(), PSMenuCommand::ToggleShowLaunchable)->isChecked());
  hud->PerformMenuCommand(PSMenuCommand::ToggleShowLaunchable);
}

TEST_F(PSHUDControllerTest, TheCoverFlowsMenuSwitchesAtOnce) {
  SetWindowType("CoverFlow");
  PSHUDController* hud = Open();
  ASSERT_NE(hud, nullptr);
  QMenu* menu = hud->PrepareContextualMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(Item(*menu, PSMenuCommand::ShowHide), nullptr);
  EXPECT_EQ(Item(*menu, PSMenuCommand::Display)->text().toStdString(), "Switch To and Hide Others");
  hud->PerformMenuCommand(PSMenuCommand::Launch);
  EXPECT_TRUE(hud->panel()->IsClosing());
  EXPECT_EQ(hud->PrepareContextualMenu(), nullptr);
  Settle(1.0);
  EXPECT_TRUE(Front(mBeta));
}

}  // namespace

namespace {

TEST_F(PSHUDControllerTest, AFrontApplicationChangeWhileOpenRebuildsTheListAndKeepsTheSelection) {
  PSHUDController* hud = Open();
  ASSERT_NE(hud, nullptr);
  ASSERT_EQ(Selected(*hud), "Beta App");
  const ProcessSerialNumber delta = StartApplication("Delta");  // comes to the front
  Settle();
  ASSERT_TRUE(Front(delta));
  ASSERT_EQ(hud->Count(), 4);
  EXPECT_EQ(hud->nameAtIndex(0).toStdString(), "Delta App");
  EXPECT_EQ(Selected(*hud), "Beta App");
  ReleaseCommand();
  EXPECT_TRUE(Front(mBeta));
}

// Committing to a launchable entry marked to launch asks for the launch twice (the marks, then
// the selection): it starts once.
TEST_F(PSHUDControllerTest, ACommitLaunchesANotRunningEntryOnce) {
  IncludeApplication("Delta");
  PSHUDController* hud = Open();
  ASSERT_NE(hud, nullptr);
  ASSERT_EQ(hud->Count(), 4);
  hud->SetSelectionIndex(3);
  ASSERT_EQ(Selected(*hud), "Delta App");
  hud->MarkSelectionToLaunch(false);
  ASSERT_TRUE(hud->startAtIndex(3));
  ReleaseCommand();
  Settle(1.0);
  EXPECT_EQ(Count(SimLogEntry::Kind::Launch), 1u);
  EXPECT_EQ(PSFindOpenSwitcher(mAction.GetUniqueID()), nullptr);
}

// Whatever the set-up throws (here an integer, as a process ending under it may) stops at the
// one barrier: no HUD stays registered or shown, the keyboard is not held, and the next opening
// works.
TEST_F(PSHUDControllerTest, ASetUpThatThrowsLeavesNoHUDBehind) {
  struct ThrowingSwitcher : AProgramSwitcher {
    HBaseAction* Clone() const override { throw 17; }
  } throwing;
  mSim->Input().PressKey(qvdesktop::kMacKeyCommand);
  Settle();
  UInt32 modifiers = kCommand;
  EXPECT_TRUE(PresentProgramSwitcher(throwing.GetUniqueID(), &throwing, &modifiers));
  Settle();
  EXPECT_EQ(PSFindOpenSwitcher(throwing.GetUniqueID()), nullptr);
  EXPECT_EQ(Count(SimLogEntry::Kind::GrabKeyboard), Count(SimLogEntry::Kind::UngrabKeyboard));
  EXPECT_FALSE(LogLinesWith("ShowProgramSwitcher()").empty());
  mSim->Input().ReleaseKey(qvdesktop::kMacKeyCommand);
  Settle();

  PSHUDController* hud = Open();
  ASSERT_NE(hud, nullptr);
  EXPECT_TRUE(hud->panel()->isVisible());
  EXPECT_EQ(Selected(*hud), "Beta App");
}

}  // namespace

namespace {

// On a hot key with Control, the keys typed while it is held are read as the letters they are.
TEST_F(PSHUDControllerTest, KeysAreReadIgnoringTheHeldModifiers) {
  constexpr UInt32 kControl = 0x1000;
  mSim->Input().PressKey(qvdesktop::kMacKeyCommand);
  mSim->Input().PressKey(qvdesktop::kMacKeyControl);
  Settle();
  UInt32 modifiers = kCommand | kControl;
  ASSERT_TRUE(PresentProgramSwitcher(mAction.GetUniqueID(), &mAction, &modifiers));
  PSHUDController* hud = PSFindOpenSwitcher(mAction.GetUniqueID());
  ASSERT_NE(hud, nullptr);
  ASSERT_EQ(Selected(*hud), "Beta App");
  Type(kKeyQ);
  EXPECT_TRUE(hud->stopAtIndex(1));
  hud->panel()->CloseWindowNow();
  mSim->Input().ReleaseKey(qvdesktop::kMacKeyControl);
  mSim->Input().ReleaseKey(qvdesktop::kMacKeyCommand);
  Settle(0.5);
}

}  // namespace
