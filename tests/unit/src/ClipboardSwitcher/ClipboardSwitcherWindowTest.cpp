// The clipboard switcher window: opening, switching and closing, its keys and buttons, and its
// paste, cut and copy sequences with their timing, against the named clipboards.
#include <QKeyEvent>

#include "support/PngTestSupport.h"
#include "Actions/AClipboardSwitcher.h"
#include "ClipboardSwitcherFixtures.h"
#include "XCAF/XClipboardDataSet.h"

namespace cstest {
namespace {

bool Key(ClipboardSwitcherWindowController* inSwitcher, int inKey) {
  QKeyEvent event(QEvent::KeyPress, inKey, Qt::NoModifier);
  return inSwitcher->clipboardViewList()->HandleKeyDown(event);
}

TEST_F(ClipboardSwitcherTest, TheSameModeClosesTheWindowAndAnotherSwitchesIt) {
  AddNamed("one", "first");
  ClipboardNamedSwitcherWindowController* paste = Open(2);
  ASSERT_NE(paste, nullptr);
  EXPECT_TRUE(paste->panel()->isVisible());
  EXPECT_EQ(paste->panel()->windowTitle(), QStringLiteral("Paste Named Clipboards"));
  EXPECT_EQ(paste->pasteButton()->ThemeKey(), QStringLiteral("HighlightedHUDButtonTheme"));
  EXPECT_EQ(RowNames(paste), std::vector<QString>{"one"});
  EXPECT_EQ(paste->clipboardViewList()->singleSelectedView(), Rows(paste).front());

  // The cut action, through the window's registration with the actions.
  EXPECT_FLOAT_EQ(AClipboardSwitcher(AClipboardSwitcher::kCut).DoAction(), 10.0f);
  EXPECT_EQ(OpenClipboardSwitcher(), paste);
  EXPECT_EQ(paste->actionType(), 0);
  EXPECT_EQ(paste->panel()->windowTitle(), QStringLiteral("Cut to a Named Clipboard"));
  EXPECT_EQ(paste->cutButton()->ThemeKey(), QStringLiteral("HighlightedHUDButtonTheme"));
  EXPECT_EQ(paste->pasteButton()->ThemeKey(), QStringLiteral("gradientTheme"));

  CSShowClipboardSwitcher(0);
  EXPECT_EQ(OpenClipboardSwitcher(), nullptr);
  LetClosedWindowsGo();
  ClipboardNamedSwitcherWindowController* again = Open(1);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->panel()->windowTitle(), QStringLiteral("Copy to a Named Clipboard"));
}

TEST_F(ClipboardSwitcherTest, ReturnActsOnTheSelectionEscapeClosesAndTheButtonsFollowTheSelection) {
  AddNamed("one", "first");
  AddNamed("two", "second");
  ClipboardNamedSwitcherWindowController* switcher = Open(2);
  ViewList* list = switcher->clipboardViewList();
  list->setSingleSelectedView(nullptr);
  EXPECT_FALSE(Key(switcher, Qt::Key_Return));
  Settle(1.0);
  EXPECT_TRUE(EditKeyTimes(kV).empty());
  EXPECT_TRUE(switcher->cutButton()->isEnabled());
  EXPECT_FALSE(switcher->pasteButton()->isEnabled());
  EXPECT_FALSE(switcher->deleteButton()->isEnabled());
  list->selectAll();
  EXPECT_FALSE(switcher->cutButton()->isEnabled());
  EXPECT_FALSE(switcher->copyButton()->isEnabled());
  EXPECT_TRUE(switcher->pasteButton()->isEnabled());
  EXPECT_TRUE(switcher->addButton()->isEnabled());
  // Cut with two rows selected does nothing.
  switcher->doCutAction();
  Settle(1.0);
  EXPECT_TRUE(EditKeyTimes(kX).empty());
  EXPECT_TRUE(Key(switcher, Qt::Key_Escape));
  EXPECT_EQ(OpenClipboardSwitcher(), nullptr);
}

TEST_F(ClipboardSwitcherTest, PastesFollowEachOtherByTheClipboardDelayInListOrderAndThenTheWindowCloses) {
  ZXPreferences::SetFloat(kPref_ClipboardDelay, 0.5f);
  AddNamed("one", "first");
  AddNamed("two", "second");
  AddNamed("three", "third");
  ClipboardNamedSwitcherWindowController* switcher = Open(2);
  switcher->closeOnActionButton()->setChecked(true);
  ViewList* list = switcher->clipboardViewList();
  // Selected bottom first: pasted in the order of the list.
  list->setSelectedViews({Rows(switcher)[2], Rows(switcher)[0]});
  const double start = mClock->Now();
  switcher->doPasteAction();
  EXPECT_TRUE(switcher->IsOrderedOut());
  std::vector<std::string> pasted;
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(AdvanceUntil([&] { return EditKeyTimes(kV).size() > size_t(i); }, 3.0)) << i;
    pasted.push_back(FetchPaste());
  }
  const std::vector<double> times = EditKeyTimes(kV);
  ASSERT_EQ(times.size(), 2u);
  EXPECT_LT(times[0] - start, 0.2);  // once the editor is active again
  EXPECT_NEAR(times[1] - times[0], 0.5, 0.05);
  EXPECT_EQ(pasted, (std::vector<std::string>{"first", "third"}));
  EXPECT_EQ(OpenClipboardSwitcher(), nullptr);
  EXPECT_EQ(Served("UTF8_STRING"), "third");
}

TEST_F(ClipboardSwitcherTest, APasteWaitsForTheFrontApplicationToFetchTheLastOneBeforeChangingTheClipboard) {
  ClipboardNamedSwitcherWindowController* switcher = StartPastingTwo();
  ASSERT_TRUE(AdvanceUntil([&] { return EditKeyTimes(kV).size() == 1; }, 1.0));
  // Nobody fetches: after the delay the step waits, bounded, then goes on.
  Settle(0.5);
  EXPECT_EQ(Served("UTF8_STRING"), "first");
  EXPECT_EQ(EditKeyTimes(kV).size(), 1u);
  EXPECT_EQ(FetchPaste(), "first");
  ASSERT_TRUE(AdvanceUntil([&] { return EditKeyTimes(kV).size() == 2; }, 0.2));
  EXPECT_EQ(FetchPaste(), "second");
  // Left open: close-on-action is off.
  EXPECT_EQ(OpenClipboardSwitcher(), switcher);
  EXPECT_FALSE(switcher->IsOrderedOut());
}

TEST_F(ClipboardSwitcherTest, AnEditKeyIsNotPostedWhenTheFrontApplicationNeverBecomesActive) {
  AddNamed("one", "first");
  ClipboardNamedSwitcherWindowController* switcher = Open(2);
  switcher->closeOnActionButton()->setChecked(true);
  // The editor quits while the switcher is up: nothing is in front to paste into.
  mSim->Processes().Exit(IdentityOf(mEditor));
  Settle(0.1);
  switcher->doPasteAction();
  Settle(3.0);
  EXPECT_TRUE(EditKeyTimes(kV).empty());
  EXPECT_EQ(OpenClipboardSwitcher(), nullptr);
  size_t reported = 0;
  for (const std::string& line : LogMessages())
    reported += line.find("the front application did not become active; v not posted") != std::string::npos;
  EXPECT_EQ(reported, 1u);
}

TEST_F(ClipboardSwitcherTest, ACutWithoutASelectionStoresANewClipboardNamedByItsFirstLineAndSelectsIt) {
  AddNamed("one", "first");
  ClipboardNamedSwitcherWindowController* switcher = Open(0);
  switcher->closeOnActionButton()->setChecked(false);
  switcher->clipboardViewList()->setSingleSelectedView(nullptr);
  switcher->doCutAction();
  ASSERT_TRUE(AdvanceUntil([&] { return EditKeyTimes(kX).size() == 1; }, 1.0));
  Settle(0.35);  // the editor takes a moment to cut
  mClipboard->CopyByOtherClient({{"UTF8_STRING", QByteArray("Shopping list\nmilk\neggs")}});
  Settle(0.3);
  ASSERT_EQ(mDomain->GetCount(), 2);
  EXPECT_EQ(QStringFromCFString(mDomain->GetAt(1)->GetName()), QStringLiteral("Shopping list"));
  EXPECT_EQ(RowNames(switcher), (std::vector<QString>{"one", "Shopping list"}));
  EXPECT_EQ(switcher->clipboardViewList()->singleSelectedView(), Rows(switcher).back());
  EXPECT_EQ(OpenClipboardSwitcher(), switcher);
}

TEST_F(ClipboardSwitcherTest, ACopyIntoTheSelectedRowReplacesItsContentsAndTheRowShowsThem) {
  AddNamed("one", "first");
  AddNamed("two", "second");
  ClipboardNamedSwitcherWindowController* switcher = Open(1);
  switcher->closeOnActionButton()->setChecked(false);
  ViewListItem* row = Rows(switcher)[1];
  switcher->clipboardViewList()->setSingleSelectedView(row);
  QKeyEvent returnKey(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  EXPECT_TRUE(switcher->clipboardViewList()->HandleKeyDown(returnKey));
  ASSERT_TRUE(AdvanceUntil([&] { return EditKeyTimes(kC).size() == 1; }, 1.0));
  mClipboard->CopyByOtherClient({{"UTF8_STRING", QByteArray("copied words")}});
  Settle(0.3);
  ASSERT_EQ(mDomain->GetCount(), 2);
  CFContainer<CFStringRef> text(mDomain->GetAt(1)->CopyText());
  EXPECT_EQ(QStringFromCFString(text.Get()), QStringLiteral("copied words"));
  EXPECT_EQ(QStringFromCFString(mDomain->GetAt(1)->GetName()), QStringLiteral("two"));
  EXPECT_EQ(Rows(switcher)[1], row);
  EXPECT_EQ(ClipboardSwitcherWindowController::ControllerOf(row)->cellAttributedString().mText,
            QStringLiteral("copied words"));
  EXPECT_FALSE(switcher->IsOrderedOut());
}

TEST_F(ClipboardSwitcherTest, ACopyOfAnImageIsNamedByTheNumberOfClipboards) {
  AddNamed("one", "first");
  AddNamed("two", "second");
  ClipboardNamedSwitcherWindowController* switcher = Open(1);
  switcher->clipboardViewList()->setSingleSelectedView(nullptr);
  switcher->doCopyAction();
  ASSERT_TRUE(AdvanceUntil([&] { return EditKeyTimes(kC).size() == 1; }, 1.0));
  const QByteArray png = PngOfColour(4, 3, Qt::red);
  mClipboard->CopyByOtherClient({{"image/png", png}});
  Settle(0.3);
  ASSERT_EQ(mDomain->GetCount(), 3);
  EXPECT_EQ(QStringFromCFString(mDomain->GetAt(2)->GetName()), QStringLiteral("Clipboard 3"));
}

TEST_F(ClipboardSwitcherTest, ACopyThatNeverChangesTheClipboardGivesUpAfterFortyOneChecksAndClosesTheWindow) {
  AddNamed("one", "first");
  ClipboardNamedSwitcherWindowController* switcher = Open(1);
  switcher->closeOnActionButton()->setChecked(true);
  switcher->doCopyAction();
  EXPECT_TRUE(switcher->IsOrderedOut());
  ASSERT_TRUE(AdvanceUntil([&] { return EditKeyTimes(kC).size() == 1; }, 1.0));
  const std::optional<double> gaveUp = AdvanceUntil([&] { return OpenClipboardSwitcher() == nullptr; }, 5.0);
  ASSERT_TRUE(gaveUp);
  EXPECT_NEAR(*gaveUp, 4.1, 0.05);
  // Not left open and unseen.
  EXPECT_EQ(mDomain->GetCount(), 1);
  // A change now is too late.
  mClipboard->CopyByOtherClient({{"UTF8_STRING", QByteArray("late")}});
  Settle(0.5);
  EXPECT_EQ(mDomain->GetCount(), 1);
}

TEST_F(ClipboardSwitcherTest, AWindowOrderedOutWhileItCutsIsShownAgainByTheAction) {
  AddNamed("one", "first");
  ClipboardNamedSwitcherWindowController* switcher = Open(0);
  switcher->closeOnActionButton()->setChecked(true);
  switcher->doCutAction();
  ASSERT_TRUE(switcher->IsOrderedOut());
  CSShowClipboardSwitcher(0);
  EXPECT_EQ(OpenClipboardSwitcher(), switcher);
  EXPECT_TRUE(switcher->panel()->isVisible());
}

TEST_F(ClipboardSwitcherTest, ClipboardsFreedByALoadWhilePastesArePendingAreSkippedAndTheRowsRebuilt) {
  ClipboardNamedSwitcherWindowController* switcher = StartPastingTwo();
  ASSERT_TRUE(AdvanceUntil([&] { return EditKeyTimes(kV).size() == 1; }, 1.0));
  EXPECT_EQ(FetchPaste(), "first");
  // The editor's clipboards arrive: every element is freed and new ones take their place,
  // possibly at the same addresses.
  mDomain->Reset();
  AddNamed("two", "second, as loaded");
  Settle(1.5);
  EXPECT_EQ(EditKeyTimes(kV).size(), 1u);
  EXPECT_EQ(Served("UTF8_STRING"), "first");
  switcher->notificationsNamedClipboardsChanged();
  EXPECT_EQ(RowNames(switcher), (std::vector<QString>{QStringFromCFString(mDomain->GetAt(0)->GetName()), "two"}));
  EXPECT_EQ(ClipboardSwitcherWindowController::ControllerOf(Rows(switcher)[1])->cellAttributedString().mText,
            QStringLiteral("second, as loaded"));
}

TEST_F(ClipboardSwitcherTest, DeleteRemovesTheSelectedRowsAndAddStillWorksOnAnEmptyList) {
  AddNamed("one", "first");
  AddNamed("two", "second");
  AddNamed("three", "third");
  ClipboardNamedSwitcherWindowController* switcher = Open(2);
  ViewList* list = switcher->clipboardViewList();
  list->setSelectedViews({Rows(switcher)[0], Rows(switcher)[2]});
  QKeyEvent deleteKey(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  EXPECT_TRUE(list->HandleKeyDown(deleteKey));
  EXPECT_EQ(RowNames(switcher), std::vector<QString>{"two"});
  EXPECT_EQ(mDomain->GetCount(), 1);
  EXPECT_EQ(list->countOfSelectedViews(), 0u);
  list->selectAll();
  switcher->doDeleteAction();
  EXPECT_TRUE(Rows(switcher).empty());
  EXPECT_EQ(mDomain->GetCount(), 0);
  // Nothing on the clipboard: the new clipboard holds the default text.
  switcher->doAddAction();
  ASSERT_EQ(mDomain->GetCount(), 1);
  EXPECT_EQ(RowNames(switcher), std::vector<QString>{"Clipboard 1"});
  EXPECT_EQ(list->singleSelectedView(), Rows(switcher).front());
  // With text on the clipboard: named by its title.
  mClipboard->CopyByOtherClient({{"UTF8_STRING", QByteArray("  Notes for Monday\nrest")}});
  Settle();
  switcher->doAddAction();
  EXPECT_EQ(RowNames(switcher), (std::vector<QString>{"Clipboard 1", "Notes for Monday"}));
}

TEST_F(ClipboardSwitcherTest, TheSearchShowsTheRowsWhoseNameOrTextHoldsItIgnoringCaseAndAccents) {
  AddNamed("Café notes", "espresso");
  AddNamed("Groceries", "crème fraîche, ÉCLAIRS");
  AddNamed("Work", "meeting");
  ClipboardNamedSwitcherWindowController* switcher = Open(2);
  struct Case {
    QString search;
    std::vector<QString> shown;
  };
  const Case cases[] = {
      {"cafe", {"Café notes"}},
      {"CREME", {"Groceries"}},
      {"eclairs", {"Groceries"}},
      {"e", {"Café notes", "Groceries", "Work"}},
      {"nothing", {}},
      {"", {"Café notes", "Groceries", "Work"}},
  };
  for (const Case& c : cases) {
    switcher->searchField()->setText(c.search);
    EXPECT_EQ(RowNames(switcher), c.shown) << c.search.toStdString();
  }
}

}  // namespace
}  // namespace cstest
