// The list's selection from the keyboard and the mouse, its anchor and its notifications.
#include "ViewListFixtures.h"

namespace viewlisttest {
namespace {

using ViewListKeysTest = ViewListFixture;

TEST_F(ViewListKeysTest, ArrowsMoveAndExtendTheSelectionFromTheAnchor) {
  struct Case {
    const char* what;
    std::vector<int> selected;
    int anchor;
    std::vector<std::pair<int, Qt::KeyboardModifiers>> keys;
    std::vector<int> expected;
    int expectedAnchor;
  };
  const Qt::KeyboardModifiers none = Qt::NoModifier, shift = Qt::ShiftModifier, command = Qt::MetaModifier,
                              option = Qt::AltModifier;
  const Case cases[] = {
      {"up with nothing selected", {}, 0, {{Qt::Key_Up, none}}, {8}, 8},
      {"down with nothing selected", {}, 0, {{Qt::Key_Down, none}}, {1}, 1},
      {"up on the first row", {1}, 1, {{Qt::Key_Up, none}}, {1}, 1},
      {"down on the last row", {8}, 8, {{Qt::Key_Down, none}}, {8}, 8},
      {"up from a run", {2, 3, 4}, 3, {{Qt::Key_Up, none}}, {1}, 1},
      {"down from a run", {2, 3, 4}, 3, {{Qt::Key_Down, none}}, {5}, 5},
      {"left is up", {4}, 4, {{Qt::Key_Left, none}}, {3}, 3},
      {"command-up goes to the first", {5}, 5, {{Qt::Key_Up, command}}, {1}, 1},
      {"option-down goes to the last", {5}, 5, {{Qt::Key_Down, option}}, {8}, 8},
      {"shift-up shrinks then grows",
       {5, 6, 7},
       5,
       {{Qt::Key_Up, shift}, {Qt::Key_Up, shift}, {Qt::Key_Up, shift}},
       {4, 5},
       5},
      {"shift-down shrinks from the top", {3, 4, 5}, 5, {{Qt::Key_Down, shift}}, {4, 5}, 5},
      {"shift-down grows at the bottom", {3}, 3, {{Qt::Key_Down, shift}, {Qt::Key_Down, shift}}, {3, 4, 5}, 3},
      {"shift-up at the top adds nothing", {1}, 1, {{Qt::Key_Up, shift}}, {1}, 1},
      {"shift-command-down keeps the rows above", {2, 5}, 5, {{Qt::Key_Down, shift | command}}, {2, 5, 6, 7, 8}, 5},
      {"shift-command-up with nothing selected", {}, 0, {{Qt::Key_Up, shift | command}}, {1, 2, 3, 4, 5, 6, 7, 8}, 8},
      {"shift with nothing selected is a plain arrow", {}, 0, {{Qt::Key_Down, shift}}, {1}, 1},
  };
  AddRows(8);
  for (const Case& c : cases) {
    Select(c.selected, c.anchor);
    for (const auto& [key, modifiers] : c.keys) EXPECT_TRUE(Key(key, modifiers)) << c.what;
    EXPECT_EQ(Selection(), c.expected) << c.what;
    EXPECT_EQ(Anchor(), c.expectedAnchor) << c.what;
  }
  EXPECT_TRUE(gAssertions.empty());
}

TEST_F(ViewListKeysTest, AnAnchorThatLostItsSelectionMovesToTheNearestSelectedRowTheLowerOnATie) {
  struct Case {
    std::vector<int> selected;
    int oldAnchor;
    int expected;
  };
  const Case cases[] = {
      {{2, 6}, 4, 6},     // equally near: the one below
      {{3, 7}, 4, 3},     // the one above is nearer
      {{1, 6}, 4, 6},     // the one below is nearer
      {{2, 3}, 5, 3},     // nothing below: the nearest above
      {{6, 7}, 2, 6},     // nothing above: the nearest below
      {{3, 5}, 0, 5},     // no old anchor: the last selected row
      {{}, 4, 0},         // nothing selected: no anchor
  };
  AddRows(8);
  for (const Case& c : cases) {
    Select(c.selected, c.oldAnchor);
    EXPECT_EQ(Anchor(), c.expected) << "old anchor " << c.oldAnchor;
  }
  // A hidden anchor counts as none.
  Select({3, 5}, 5);
  Row(5)->hide();
  EXPECT_EQ(Anchor(), 3);
}

TEST_F(ViewListKeysTest, ASingleSelectionListIgnoresShiftAndRefusesSeveralRows) {
  AddRows(4);
  mList->setAllowMultipleSelections(false);
  Select({2}, 2);
  EXPECT_TRUE(Key(Qt::Key_Down, Qt::ShiftModifier));
  EXPECT_EQ(Selection(), std::vector<int>{3});
  mList->setSelectedViews({Row(1), Row(2)});
  EXPECT_EQ(Selection(), std::vector<int>{3});
  EXPECT_EQ(gAssertions, std::vector<std::string>{"false"});
}

TEST_F(ViewListKeysTest, HomeEndAndKeysWithoutRowsLeaveTheSelection) {
  AddRows(60);
  Select({30}, 30);
  const int changes = mDelegate.selectionChanges;
  EXPECT_TRUE(Key(Qt::Key_End));
  EXPECT_GT(mArea.verticalScrollBar()->value(), 0);
  EXPECT_TRUE(Key(Qt::Key_Home));
  EXPECT_EQ(mArea.verticalScrollBar()->value(), 0);
  EXPECT_EQ(Selection(), std::vector<int>{30});
  EXPECT_EQ(mDelegate.selectionChanges, changes);
  // Page keys, Return and Escape go up the responder chain.
  for (int key : {Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Return, Qt::Key_Escape}) EXPECT_FALSE(Key(key)) << key;
  for (ViewListItem* row : mRows) row->hide();
  EXPECT_FALSE(Key(Qt::Key_Down));
}

TEST_F(ViewListKeysTest, DeleteGoesToADelegateThatDeletesOtherwiseItClearsTheTypedText) {
  AddRows(4);
  Select({2}, 2);
  EXPECT_TRUE(Key(Qt::Key_R, Qt::NoModifier, QStringLiteral("r")));
  EXPECT_EQ(mList->TypeAheadState().String(), QStringLiteral("r"));
  EXPECT_FALSE(Key(Qt::Key_Backspace));
  EXPECT_EQ(mDelegate.deleted, 0);
  EXPECT_TRUE(mList->TypeAheadState().String().isEmpty());
  mDelegate.deletes = true;
  EXPECT_TRUE(Key(Qt::Key_Delete));
  EXPECT_EQ(mDelegate.deleted, 1);
  Select({}, 0);
  EXPECT_FALSE(Key(Qt::Key_Delete));
  EXPECT_EQ(mDelegate.deleted, 1);
}

TEST_F(ViewListKeysTest, TypedTextSelectsTheRowByItsTitle) {
  AddRows(12);
  EXPECT_TRUE(Key(Qt::Key_R, Qt::NoModifier, QStringLiteral("r")));
  EXPECT_TRUE(Key(Qt::Key_1, Qt::NoModifier, QStringLiteral("1")));
  EXPECT_TRUE(Key(Qt::Key_1, Qt::NoModifier, QStringLiteral("1")));
  EXPECT_EQ(Selection(), std::vector<int>{11});
}

using ViewListMouseTest = ViewListFixture;

TEST_F(ViewListMouseTest, ClicksAndDragsSelect) {
  struct Action {
    char kind;  // d down, m dragged over, u up
    int row;
    UInt64 flags;
    int clicks;
  };
  struct Case {
    const char* what;
    std::vector<int> selected;
    int anchor;
    std::vector<Action> actions;
    std::vector<int> expected;
    int expectedAnchor;
  };
  const UInt64 command = ViewList::kCommandFlag, shift = ViewList::kShiftFlag;
  const Case cases[] = {
      {"plain click on a selected row keeps the selection", {2, 3, 4}, 3, {{'d', 3, 0, 1}, {'u', 3, 0, 1}}, {2, 3, 4}, 3},
      {"click and drag over three rows", {}, 0,
       {{'d', 2, 0, 1}, {'m', 3, 0, 1}, {'m', 4, 0, 1}, {'m', 5, 0, 1}, {'u', 5, 0, 1}}, {2, 3, 4, 5}, 2},
      {"drag after a click on a selected row changes nothing", {2, 3}, 2,
       {{'d', 3, 0, 1}, {'m', 5, 0, 1}, {'u', 5, 0, 1}}, {2, 3}, 2},
      {"shift-click with no anchor", {}, 0, {{'d', 4, shift, 1}, {'u', 4, shift, 1}}, {4}, 4},
      {"shift-click from the anchor", {2}, 2, {{'d', 5, shift, 1}, {'u', 5, shift, 1}}, {2, 3, 4, 5}, 2},
      {"command-click on a selected row", {2, 4}, 4, {{'d', 4, command, 1}, {'u', 4, command, 1}}, {2}, 2},
      {"command-click on an unselected row", {2}, 2, {{'d', 5, command, 1}, {'u', 5, command, 1}}, {2, 5}, 5},
      {"command-drag toggles the rows passed", {}, 0,
       {{'d', 1, command, 1}, {'m', 2, command, 1}, {'m', 3, command, 1}}, {1, 2, 3}, 1},
      {"command-drag back toggles the last two again", {}, 0,
       {{'d', 1, command, 1}, {'m', 2, command, 1}, {'m', 3, command, 1}, {'m', 2, command, 1}, {'u', 2, command, 1}},
       {1}, 1},
  };
  AddRows(6);
  for (const Case& c : cases) {
    Select(c.selected, c.anchor);
    for (const Action& a : c.actions) {
      if (a.kind == 'd') Row(a.row)->HandleMouseDown(a.flags, a.clicks);
      // Drags and the mouse-up come to the row pressed, wherever the pointer is.
      ViewListItem* pressed = Row(c.actions.front().row);
      if (a.kind == 'm') pressed->HandleMouseDragged(InWindow(a.row), nullptr);
      if (a.kind == 'u') pressed->HandleMouseUp(a.clicks, nullptr);
    }
    EXPECT_EQ(Selection(), c.expected) << c.what;
    EXPECT_EQ(Anchor(), c.expectedAnchor) << c.what;
  }
}

TEST_F(ViewListMouseTest, AfterEveryRowIsDeselectedAShiftClickSelectsTheClickedRowAlone) {
  AddRows(5);
  Row(2)->HandleMouseDown(ViewList::kCommandFlag, 1);
  Row(2)->HandleMouseUp(1, nullptr);
  Row(2)->HandleMouseDown(ViewList::kCommandFlag, 1);
  Row(2)->HandleMouseUp(1, nullptr);
  EXPECT_TRUE(Selection().empty());
  Row(4)->HandleMouseDown(ViewList::kShiftFlag, 1);
  EXPECT_EQ(Selection(), std::vector<int>{4});
  EXPECT_EQ(Anchor(), 4);
}

TEST_F(ViewListMouseTest, AShiftClickInASingleSelectionListIsAPlainClick) {
  AddRows(5);
  mList->setAllowMultipleSelections(false);
  Select({1}, 1);
  Row(4)->HandleMouseDown(ViewList::kShiftFlag, 1);
  EXPECT_EQ(Selection(), std::vector<int>{4});
  EXPECT_EQ(Row(4)->MouseActionStateNow(), ViewListItem::kMouseSelectedAlone);
}

TEST_F(ViewListMouseTest, ADoubleClickReachesTheControllerOnceAndNotWithCommandOrShift) {
  AddRows(3);
  QMouseEvent up(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                 Qt::NoModifier);
  const auto doubleClick = [&](UInt64 inFlags) {
    Row(2)->HandleMouseDown(inFlags, 1);
    Row(2)->HandleMouseUp(1, &up);
    Row(2)->HandleMouseDown(inFlags, 2);
    Row(2)->HandleMouseUp(2, &up);
  };
  doubleClick(0);
  EXPECT_EQ(mDoubleClicks, 1);
  doubleClick(ViewList::kCommandFlag);
  doubleClick(ViewList::kShiftFlag);
  EXPECT_EQ(mDoubleClicks, 1);
}

TEST_F(ViewListMouseTest, ABurstOfChangesDuringOneClickIsAnnouncedOnceAtMouseUp) {
  AddRows(6);
  mDelegate.selectionChanges = 0;
  Row(1)->HandleMouseDown(0, 1);
  for (int n : {2, 3, 4, 3, 5}) Row(1)->HandleMouseDragged(InWindow(n), nullptr);
  EXPECT_EQ(mDelegate.selectionChanges, 0);
  Row(1)->HandleMouseUp(1, nullptr);
  EXPECT_EQ(mDelegate.selectionChanges, 1);
  EXPECT_EQ(Selection(), (std::vector<int>{1, 2, 3, 4, 5}));
}

}  // namespace
}  // namespace viewlisttest
