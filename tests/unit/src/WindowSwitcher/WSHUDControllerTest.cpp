// The window switcher HUD on the simulated desktop under the test clock: the window it opens
// on, moving between applications with the marks applied on the way, the commit with its marks
// and its one activation, Escape, a second commit during the fade, and the panel's placement.
#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QCoreApplication>
#include <QAction>
#include <QMenu>
#include <QMouseEvent>

#include "Actions/ASwitcherPresenters.h"
#include "Actions/AWindowSwitcher.h"
#include "CFMethods/CFContainer.h"
#include "Utility/ZXSwitcherWindowKeys.h"
#include "Views/CocoaGeometry.h"
#include "Views/CoverFlowView.h"
#include "Views/IconArrayBase.h"
#include "WindowSwitcher/WSHUDController.h"
#include "WindowSwitcher/WSOpenSwitchers.h"
#include "WindowSwitcherTestSupport.h"
#include "desktop/MacKeyCodes.h"

namespace {

using qvdesktop::WindowType;
constexpr uint16_t kKeyW = 13, kKeyM = 46, kKeyTab = 48, kKeyEscape = 53, kKeyReturn = 36, kKeyRight = 124,
                   kKeyLeft = 123, kKey2 = 19, kKey3 = 20;
constexpr UInt32 kControl = 0x1000;

class WSHUDControllerTest : public WindowSwitcherTest {
 protected:
  void SetUp() override {
    WindowSwitcherTest::SetUp();
    ResetSwitcherWindowKeysForTesting();
    // The offscreen platform has no opacity, masks or stacking and says so at every call.
    QLoggingCategory::setFilterRules("default.warning=false");
    for (const char* name : {"Alpha", "Beta"}) InstallApplication(name);
    XRunningApplicationsList::Start();
    mAlpha = StartApplication("Alpha", {"A1", "A2", "A3"});
    mBeta = StartApplication("Beta", {"B1", "B2"});
    Stack({"B1", "B2", "A1", "A2", "A3"});  // Beta in front
    WSRegisterWindowSwitcher();
  }
  void TearDown() override {
    WSReleaseWindowSwitchers();
    SetWindowSwitcherPresenter({});
    QLoggingCategory::setFilterRules("");
    ResetSwitcherWindowKeysForTesting();
    WindowSwitcherTest::TearDown();
  }

  WSHUDController* Open(bool inHoldControl = true) {
    if (inHoldControl) mSim->Input().PressKey(qvdesktop::kMacKeyControl);
    Settle();
    RememberTitles();
    mSim->Log().Clear();
    UInt32 modifiers = kControl;
    EXPECT_TRUE(PresentWindowSwitcher(mAction.GetUniqueID(), &mAction, &modifiers));
    return WSFindOpenSwitcher(mAction.GetUniqueID());
  }
  void Type(uint16_t inKey) {
    mSim->Input().PressKey(inKey);
    mSim->Input().ReleaseKey(inKey);
    Settle();
  }
  void ReleaseControl() {
    mSim->Input().ReleaseKey(qvdesktop::kMacKeyControl);
    Settle(0.5);  // the fade and the activation
  }
  std::string Selected(WSHUDController& inHUD) { return inHUD.nameAtIndex(inHUD.selectionIndex()).toStdString(); }
  std::vector<std::string> Shown(WSHUDController& inHUD) {
    std::vector<std::string> names;
    for (CFIndex i = 0; i < inHUD.Count(); ++i) names.push_back(inHUD.nameAtIndex(i).toStdString());
    return names;
  }
  std::string Active() {
    const auto window = mSim->GetWindowList().Window(mSim->GetWindowList().ActiveWindow());
    return window ? window->title : "";
  }
  void SetSortAlphabetically(bool inSort) {
    CFContainer<CFMutableDictionaryRef> dictionary(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    mAction.SaveToDictionary(dictionary.Get());
    CFDictionarySetValue(dictionary.Get(), CFSTR("SortAlphabetically"), inSort ? kCFBooleanTrue : kCFBooleanFalse);
    mAction.LoadFromDictionary(dictionary.Get());
  }

  AWindowSwitcher mAction;
  ProcessSerialNumber mAlpha{}, mBeta{};
};

TEST_F(WSHUDControllerTest, OpensOnTheFrontApplicationWithTheWindowBehindTheFrontOneSelected) {
  struct Case {
    const char* program;
    std::vector<std::string> frontFirst;
    bool sort;
    std::vector<std::string> shown;
    const char* selected;
  };
  const Case cases[] = {
      {"Three", {"A", "B", "C"}, false, {"A", "B", "C"}, "B"},
      {"One", {"Only"}, false, {"Only"}, "Only"},
      {"Sorted", {"b", "c", "a"}, true, {"a", "b", "c"}, "c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    StartApplication(c.program, c.frontFirst);
    Stack(c.frontFirst);
    SetSortAlphabetically(c.sort);
    WSHUDController* hud = Open();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(Shown(*hud), c.shown);
    EXPECT_EQ(Selected(*hud), c.selected);
    Type(kKeyEscape);
    mSim->Input().ReleaseKey(qvdesktop::kMacKeyControl);
    Settle(0.5);
  }
  // An application with no window to switch to (only a palette) shows the empty text.
  const ProcessSerialNumber tools = StartApplication("Tools", {});
  mSim->Windows().UserActivates(OpenWindow(tools, "palette", WindowType::Utility));
  Settle();
  WSHUDController* hud = Open();
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(hud->Count(), 0);
  EXPECT_EQ(hud->emptyMessage().toStdString(), "No Windows");
}

TEST_F(WSHUDControllerTest, WithoutAWindowManagerThatListsWindowsTheListIsEmptyAndSaysWhy) {
  mSim->Windows().SetManagesClientWindows(false);
  WSHUDController* hud = Open();
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(hud->Count(), 0);
  EXPECT_EQ(hud->emptyMessage().toStdString(), "No window manager lists the windows");
  ReleaseControl();
  EXPECT_TRUE(Requested(Kind::Close).empty());
}

TEST_F(WSHUDControllerTest, TheStripListsTheApplicationsByNameAndRunningAgainAdvances) {
  WSHUDController* hud = Open();
  ASSERT_NE(hud, nullptr);
  ASSERT_EQ(hud->ApplicationCount(), 2);
  EXPECT_EQ(hud->ApplicationNameAtIndex(0).toStdString(), "Alpha App");
  EXPECT_EQ(hud->ApplicationNameAtIndex(1).toStdString(), "Beta App");
  EXPECT_EQ(hud->ApplicationSelectionIndex(), 1);
  EXPECT_EQ(Selected(*hud), "B2");
  UInt32 modifiers = kControl;
  EXPECT_FALSE(PresentWindowSwitcher(mAction.GetUniqueID(), &mAction, &modifiers));
  EXPECT_EQ(Selected(*hud), "B1");  // the list wraps
  EXPECT_EQ(WSFindOpenSwitcher(mAction.GetUniqueID()), hud);
}

TEST_F(WSHUDControllerTest, ReleasingControlActivatesTheSelectedWindowWithOneRequest) {
  WSHUDController* hud = Open();
  ASSERT_NE(hud, nullptr);
  EXPECT_TRUE(hud->panel()->isVisible());
  ReleaseControl();
  EXPECT_EQ(Requested(Kind::Activate), std::vector<std::string>{"B2"});
  EXPECT_EQ(Active(), "B2");
  EXPECT_FALSE(hud->panel()->isVisible());
  EXPECT_EQ(WSFindOpenSwitcher(mAction.GetUniqueID()), nullptr);
  EXPECT_EQ(Requested(Kind::UngrabKeyboard).size(), 1u);
}

TEST_F(WSHUDControllerTest, MovingToAnotherApplicationAppliesTheMarksMadeSoFar) {
  WSHUDController* hud = Open();
  ASSERT_NE(hud, nullptr);
  Type(kKeyRight);  // Beta is the last of the strip: it stays
  EXPECT_EQ(Selected(*hud), "B2");
  Type(kKeyM);      // B2: minimise
  EXPECT_TRUE(hud->disabledAtIndex(1));
  EXPECT_TRUE(Requested(Kind::Iconify).empty());
  Type(kKeyLeft);
  EXPECT_EQ(Requested(Kind::Iconify), std::vector<std::string>{"B2"});
  EXPECT_EQ(Shown(*hud), (std::vector<std::string>{"A1", "A2", "A3"}));
  EXPECT_EQ(Selected(*hud), "A2");
  EXPECT_EQ(hud->ApplicationSelectionIndex(), 0);
  Type(kKey3);
  ReleaseControl();
  EXPECT_EQ(Requested(Kind::Activate), std::vector<std::string>{"A3"});
  EXPECT_EQ(Active(), "A3");
}

TEST_F(WSHUDControllerTest, CommitAppliesTheMarksAndActivatesUnlessTheSelectionCloses) {
  WSHUDController* hud = Open();
  ASSERT_NE(hud, nullptr);
  Type(kKeyLeft);  // Alpha: A2 selected
  Type(kKeyW);     // A2: close
  Type(kKeyW);     // and not after all
  EXPECT_FALSE(hud->closeAtIndex(1));
  Type(kKeyTab);   // A3
  Type(kKeyM);     // A3: minimise
  Type(kKeyTab);   // A1
  Type(kKeyW);     // A1: close
  EXPECT_TRUE(hud->closeAtIndex(0));
  EXPECT_TRUE(hud->minimizeAtIndex(2));
  mSim->Log().Clear();
  Type(kKeyReturn);
  Settle(0.5);
  EXPECT_EQ(Requested(Kind::Close), std::vector<std::string>{"A1"});
  EXPECT_EQ(Requested(Kind::Iconify), std::vector<std::string>{"A3"});
  // A closing selection is not activated: the application comes forward with the first of its
  // windows that stays.
  EXPECT_EQ(Requested(Kind::Activate), std::vector<std::string>{"A2"});
  EXPECT_EQ(Active(), "A2");
}

TEST_F(WSHUDControllerTest, ASelectedMinimisedWindowIsRestoredByItsActivation) {
  mSim->GetWindowActions().Iconify(WindowNamed("B2"));
  Settle();
  WSHUDController* hud = Open();
  ASSERT_NE(hud, nullptr);
  ASSERT_EQ(Selected(*hud), "B2");
  EXPECT_TRUE(hud->disabledAtIndex(1));
  ReleaseControl();
  EXPECT_EQ(Requested(Kind::Activate), std::vector<std::string>{"B2"});
  EXPECT_TRUE(Requested(Kind::Restore).empty());
  EXPECT_FALSE(IsMinimized("B2"));
  EXPECT_EQ(Active(), "B2");
}

TEST_F(WSHUDControllerTest, EscapeChangesNothingAndGivesTheFocusBack) {
  WSHUDController* hud = Open();
  ASSERT_NE(hud, nullptr);
  Type(kKeyW);
  Type(kKeyM);
  Type(kKeyEscape);
  ReleaseControl();
  EXPECT_FALSE(hud->panel()->isVisible());
  EXPECT_TRUE(Requested(Kind::Close).empty());
  EXPECT_TRUE(Requested(Kind::Iconify).empty());
  EXPECT_EQ(Active(), "B1");
}

TEST_F(WSHUDControllerTest, ShiftWithControlStepsBackAndReleasingControlWithShiftHeldCommits) {
  StartApplication("Gamma", {"G1", "G2", "G3"});
  Stack({"G1", "G2", "G3"});
  WSHUDController* hud = Open();
  ASSERT_NE(hud, nullptr);
  ASSERT_EQ(Selected(*hud), "G2");
  mSim->Input().PressKey(qvdesktop::kMacKeyShift);
  Settle();
  EXPECT_EQ(Selected(*hud), "G1");
  EXPECT_TRUE(hud->panel()->isVisible());
  ReleaseControl();
  mSim->Input().ReleaseKey(qvdesktop::kMacKeyShift);
  EXPECT_EQ(Requested(Kind::Activate), std::vector<std::string>{"G1"});
}

TEST_F(WSHUDControllerTest, TheItemMenuNamesTheSelectedWindowAndTogglesItsMarks) {
  WSHUDController* hud = Open();
  ASSERT_NE(hud, nullptr);
  QMenu* menu = hud->PrepareContextualMenu();
  ASSERT_NE(menu, nullptr);
  const QList<QAction*> items = menu->actions();
  ASSERT_FALSE(items.isEmpty());
  EXPECT_EQ(items.front()->text().toStdString(), "B2");
  QAction* close = nullptr;
  for (QAction* item : items)
    if (item->text() == QLatin1String("Close")) close = item;
  ASSERT_NE(close, nullptr);
  close->trigger();
  EXPECT_TRUE(hud->closeAtIndex(1));
  close->trigger();
  EXPECT_FALSE(hud->closeAtIndex(1));
  Type(kKeyEscape);
  EXPECT_EQ(hud->PrepareContextualMenu(), nullptr);  // none while closing
}

TEST_F(WSHUDControllerTest, OnlyTheFirstCommitCountsWhileThePanelCloses) {
  WSHUDController* hud = Open();
  ASSERT_NE(hud, nullptr);
  Type(kKey2);
  Type(kKeyW);
  hud->CommitChangesAndClose();
  // A double click's second click, the release of Control and a key all come too late.
  hud->CommitChangesAndClose();
  hud->MarkSelectionToClose();
  ReleaseControl();
  EXPECT_EQ(Requested(Kind::Close), std::vector<std::string>{"B2"});
  EXPECT_EQ(Requested(Kind::Activate).size(), 1u);
}

TEST_F(WSHUDControllerTest, ThePanelHangsBelowTheTopOfTheScreenAndGrowsOnlyDownwards) {
  WSHUDController* hud = Open();
  ASSERT_NE(hud, nullptr);
  const QRect few = hud->panel()->geometry();
  // 10 points of margin, then 20 more.
  EXPECT_EQ(few.top(), 30);
  EXPECT_EQ(few.left() + few.width() / 2, 600);
  Type(kKeyEscape);
  ReleaseControl();
  const ProcessSerialNumber many = StartApplication("Many", {});
  for (int i = 0; i < 20; ++i) OpenWindow(many, "window " + std::to_string(i), WindowType::Normal);
  UserActivates(many);
  hud = Open();
  ASSERT_NE(hud, nullptr);
  ASSERT_EQ(hud->Count(), 20);
  const QRect tall = hud->panel()->geometry();
  EXPECT_EQ(tall.top(), 30);
  EXPECT_EQ(tall.width(), few.width());
  EXPECT_GT(tall.height(), few.height());
  EXPECT_LE(tall.bottom(), 890);
  Type(kKeyEscape);
  ReleaseControl();

  // Under the mouse: centred on the pointer's x, pushed inside the screen near its edge, and
  // still hanging from the top.
  CFContainer<CFMutableDictionaryRef> dictionary(
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
  mAction.SaveToDictionary(dictionary.Get());
  CFDictionarySetValue(dictionary.Get(), CFSTR("SwitcherUnderMouse"), kCFBooleanTrue);
  mAction.LoadFromDictionary(dictionary.Get());
  for (const auto& [pointerX, expectedCentre] : {std::pair{400, 400}, std::pair{1150, 890}}) {
    mSim->GetInputPoster().WarpPointer({pointerX, 700});
    Settle();
    hud = Open();
    ASSERT_NE(hud, nullptr);
    const QRect placed = hud->panel()->geometry();
    EXPECT_EQ(placed.left() + placed.width() / 2, expectedCentre) << pointerX;
    EXPECT_EQ(placed.top(), 30);
    Type(kKeyEscape);
    ReleaseControl();
  }
}

}  // namespace
