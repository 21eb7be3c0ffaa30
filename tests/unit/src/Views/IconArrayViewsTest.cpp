// The icon-array views: grid moves, the layouts and their smallest cells, hit testing, rollover,
// press-and-hold, the scroll wheel, and what each view draws.
#include <gmock/gmock.h>

#include <QPainter>
#include <memory>

#include "Views/IconArrayHorizontalView.h"
#include "Views/IconArrayIconGridView.h"
#include "Views/IconArrayVerticalView.h"
#include "IconArrayFixtures.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

enum class Kind { Row, Grid, List };

const char* KindName(Kind inKind) {
  switch (inKind) {
    case Kind::Row: return "row";
    case Kind::Grid: return "grid";
    case Kind::List: return "list";
  }
  return "?";
}

std::unique_ptr<IconArrayBase> MakeView(Kind inKind) {
  switch (inKind) {
    case Kind::Row: return std::make_unique<IconArrayHorizontalView>();
    case Kind::Grid: return std::make_unique<IconArrayIconGridView>();
    case Kind::List: return std::make_unique<IconArrayVerticalView>();
  }
  return nullptr;
}

double CellOf(IconArrayBase& inView) {
  if (auto* row = dynamic_cast<IconArrayHorizontalView*>(&inView)) return row->ItemSize();
  if (auto* grid = dynamic_cast<IconArrayIconGridView*>(&inView)) return grid->ItemSize();
  return static_cast<IconArrayVerticalView&>(inView).ItemSize();
}

// A view on its controller, laid out for the available size and sized as it asked.
struct LaidOutView {
  LaidOutView(Kind inKind, int inCount, float inIconSize = 64, QSizeF inAvailable = QSizeF(1056, 330))
      : controller(inCount), view(MakeView(inKind)) {
    controller.view = view.get();
    view->setController(&controller);
    view->setIconSize(inIconSize);
    desired = view->GetDesiredSizeForAvailableSize(inAvailable);
    view->resize(desired.toSize());
  }
  // Paints once, as the window would, so that the window of lines follows the selection.
  void Paint() { view->grab(); }

  ListController controller;
  std::unique_ptr<IconArrayBase> view;
  QSizeF desired;
};

TEST(IconGridMoves, TheTenItemGridWrapsWithinColumnsAndRows) {
  enum Move { Down, Up, Left, Right };
  struct Case {
    Move move;
    int from;
    int to;
  } cases[] = {
      {Down, 1, 9}, {Down, 9, 1},  // into the short second row and back to the top
      {Down, 5, 5},                // no second-row item under 5
      {Up, 1, 9},   {Up, 9, 1},    {Up, 3, 3},
      {Left, 8, 9},                // column 7 of the short row is limited to its last item
      {Left, 0, 7}, {Right, 9, 8}, {Right, 7, 0}, {Right, 0, 1},
  };
  for (const Case& c : cases) {
    LaidOutView grid(Kind::Grid, 10);
    grid.controller.selection = c.from;
    switch (c.move) {
      case Down: grid.view->MoveSelectionDown(); break;
      case Up: grid.view->MoveSelectionUp(); break;
      case Left: grid.view->MoveSelectionLeft(); break;
      case Right: grid.view->MoveSelectionRight(); break;
    }
    EXPECT_EQ(grid.controller.selection, c.to) << "move " << c.move << " from " << c.from;
    // Staying put sets nothing.
    if (c.from == c.to) {
      EXPECT_THAT(grid.controller.selections, IsEmpty()) << "move " << c.move << " from " << c.from;
    }
  }
}

TEST(IconArrayMoves, OneItemGoesNowhereAndTheRowAndListWrap) {
  for (Kind kind : {Kind::Row, Kind::Grid, Kind::List}) {
    LaidOutView one(kind, 1);
    one.view->AdvanceSelection();
    one.view->RetreatSelection();
    one.view->MoveSelectionLeft();
    one.view->MoveSelectionRight();
    one.view->MoveSelectionUp();
    one.view->MoveSelectionDown();
    EXPECT_THAT(one.controller.selections, IsEmpty()) << KindName(kind);
  }
  for (Kind kind : {Kind::Row, Kind::List}) {
    LaidOutView three(kind, 3);
    three.controller.selection = 2;
    three.view->MoveSelectionDown();
    EXPECT_EQ(three.controller.selection, 0) << KindName(kind);
    three.view->MoveSelectionLeft();
    EXPECT_EQ(three.controller.selection, 2) << KindName(kind);
  }
}

TEST(IconArrayLayout, CellsAndDesiredSizesWithTheSmallestCellWhenItemsCrowd) {
  // Available 1056 by 330 is 1000 by 300 inside the margins.
  struct Case {
    Kind kind;
    float icon;
    int count;
    double cell;
    QSizeF desired;
    int shown;
  } cases[] = {
      {Kind::Row, 64, 5, 72, {416, 102}, 5},
      {Kind::Row, 16, 5, 24, {176, 54}, 5},
      {Kind::Row, 10, 5, 18, {146, 48}, 5},       // small icons keep small cells
      {Kind::Row, 64, 20, 50, {1056, 80}, 20},    // shrunk to fit the width
      {Kind::Row, 64, 100, 24, {1040, 54}, 41},   // would be 10: the smallest cell, 41 shown
      {Kind::Grid, 64, 10, 72, {632, 202}, 10},
      {Kind::Grid, 10, 3, 18, {110, 48}, 3},
      {Kind::Grid, 64, 40, 37.6, {356.8, 330}, 40},  // five rows shrunk to fit the height
      {Kind::Grid, 64, 200, 24, {248, 314}, 48},     // 25 rows would be negative: six rows of the smallest
      {Kind::List, 64, 3, 72, {322, 254}, 3},
      {Kind::List, 10, 3, 24, {274, 110}, 3},        // the list's rows are never below 24
      {Kind::List, 64, 10, 26.4, {276.4, 330}, 10},
      {Kind::List, 64, 50, 24, {274, 306}, 10},      // would be 2: ten rows of the smallest
      {Kind::List, 64, 2000, 24, {274, 306}, 10},
      {Kind::List, 64, 0, 72, {322, 102}, 0},
  };
  for (const Case& c : cases) {
    LaidOutView laid(c.kind, c.count, c.icon);
    const std::string what = std::string(KindName(c.kind)) + " of " + std::to_string(c.count);
    EXPECT_DOUBLE_EQ(CellOf(*laid.view), c.cell) << what;
    EXPECT_NEAR(laid.desired.width(), c.desired.width(), 1e-9) << what;
    EXPECT_NEAR(laid.desired.height(), c.desired.height(), 1e-9) << what;
    EXPECT_EQ(laid.view->ShownItemCount(), c.shown) << what;
    // However crowded, no cell ever falls to nothing.
    EXPECT_GT(CellOf(*laid.view), 0) << what;
  }
}

TEST(IconArrayLayout, TheListIsNeverNarrowerThanItsMinimumAndWidensForALongName) {
  LaidOutView shortNames(Kind::List, 2);
  EXPECT_DOUBLE_EQ(shortNames.desired.width(), 56 + 190 + 72 + 4);
  LaidOutView longName(Kind::List, 0);
  longName.controller.items = {{"A"}, {QString(60, 'w')}};
  const QSizeF desired = longName.view->GetDesiredSizeForAvailableSize(QSizeF(1056, 330));
  const double nameWidth = longName.controller.look.GetProgramSwitcherNameWidth(QString(60, 'w'));
  EXPECT_GT(nameWidth, 190);
  EXPECT_DOUBLE_EQ(desired.width(), 56 + nameWidth + 72 + 4);
}

TEST(IconArrayHitTesting, PointsFindTheirItemsAndGapsFindNone) {
  struct Case {
    Kind kind;
    int count;
    QPointF point;  // Qt coordinates: y down from the top
    int index;
  } cases[] = {
      // Row 416 by 102: cells 72 wide from x 28, y 2 to 74.
      {Kind::Row, 5, {28, 2}, 0},      {Kind::Row, 5, {99.9, 50}, 0}, {Kind::Row, 5, {100, 50}, 1},
      {Kind::Row, 5, {27, 50}, -1},    {Kind::Row, 5, {400, 50}, -1}, {Kind::Row, 5, {50, 80}, -1},
      // Grid 632 by 202: row 0 from y 2, row 1 from y 102, the 28-point gap between.
      {Kind::Grid, 10, {30, 10}, 0},   {Kind::Grid, 10, {110, 110}, 9}, {Kind::Grid, 10, {200, 110}, -1},
      {Kind::Grid, 10, {30, 80}, -1},  {Kind::Grid, 10, {590, 10}, 7},
      // List 322 by 254: full-width rows at y 2, 78 and 154, 4 points apart.
      {Kind::List, 3, {200, 10}, 0},   {Kind::List, 3, {200, 76}, -1}, {Kind::List, 3, {200, 80}, 1},
      {Kind::List, 3, {290, 160}, 2},  {Kind::List, 3, {300, 160}, -1},
  };
  for (const Case& c : cases) {
    LaidOutView laid(c.kind, c.count);
    EXPECT_EQ(laid.view->FindMouseLocation(c.point), c.index)
        << KindName(c.kind) << " at " << c.point.x() << ", " << c.point.y();
  }
  LaidOutView detached(Kind::Row, 5);
  detached.view->setController(nullptr);
  EXPECT_EQ(detached.view->FindMouseLocation(QPointF(50, 50)), -1);
}

TEST(IconArrayHitTesting, ACrowdedListScrollsToTheSelectionAndHitsWhatIsShown) {
  LaidOutView crowded(Kind::List, 50);
  crowded.controller.selection = 49;
  crowded.Paint();
  EXPECT_EQ(crowded.view->FirstShownItem(), 40);
  EXPECT_EQ(crowded.view->FindMouseLocation(QPointF(100, 5)), 40);  // the top row
  EXPECT_EQ(crowded.view->FindMouseLocation(QPointF(100, crowded.desired.height() - 30)), 49);
  crowded.controller.selection = 45;  // already shown: the window stays
  crowded.Paint();
  EXPECT_EQ(crowded.view->FirstShownItem(), 40);
  crowded.controller.selection = 3;
  crowded.Paint();
  EXPECT_EQ(crowded.view->FirstShownItem(), 3);
  // The list shrinks below the window: it shows from the start again.
  crowded.controller.items.resize(5);
  crowded.controller.selection = 4;
  crowded.view->GetDesiredSizeForAvailableSize(QSizeF(1056, 330));
  crowded.Paint();
  EXPECT_EQ(crowded.view->FirstShownItem(), 0);
  EXPECT_EQ(crowded.view->ShownItemCount(), 5);
}

TEST(IconArrayRollover, TheSelectionFollowsThePointerExceptRightAfterARebuild) {
  LaidOutView row(Kind::Row, 5);
  row.view->setEnableMouseRollober(true);
  row.view->Rebuilt();
  MoveMouse(row.view.get(), {110, 30});  // item 1 lies under the resting pointer
  EXPECT_THAT(row.controller.selections, IsEmpty());
  MoveMouse(row.view.get(), {120, 30});  // still item 1
  MoveMouse(row.view.get(), {190, 30});  // item 2
  MoveMouse(row.view.get(), {190, 90});  // below the row: nothing
  MoveMouse(row.view.get(), {40, 30});   // item 0
  EXPECT_THAT(row.controller.selections, ElementsAre(2, 0));

  LaidOutView still(Kind::Row, 5);
  still.view->setEnableMouseRollober(false);
  MoveMouse(still.view.get(), {110, 30});
  MoveMouse(still.view.get(), {190, 30});
  EXPECT_THAT(still.controller.selections, IsEmpty());
}

class IconArrayPress : public ::testing::Test {
 protected:
  qvcf::ManualRunLoopClock mClock;
  LaidOutView mRow{Kind::Row, 5};
};

TEST_F(IconArrayPress, HeldHalfASecondItOpensTheMenuAndCommitsNothing) {
  Press(mRow.view.get(), {190, 30});
  EXPECT_THAT(mRow.controller.selections, ElementsAre(2));
  EXPECT_TRUE(mRow.view->mouseIn());
  mClock.Advance(0.49);
  EXPECT_THAT(mRow.controller.menus, IsEmpty());
  mClock.Advance(0.02);
  EXPECT_THAT(mRow.controller.menus, ElementsAre(QPoint(190, 30)));
  EXPECT_FALSE(mRow.view->mouseIn());
  Release(mRow.view.get(), {190, 30});
  EXPECT_EQ(mRow.controller.commits, 0);
}

TEST_F(IconArrayPress, ReleasedSoonerItCommitsAndNoMenuFollows) {
  Press(mRow.view.get(), {190, 30});
  mClock.Advance(0.3);
  Release(mRow.view.get(), {190, 30});
  EXPECT_EQ(mRow.controller.commits, 1);
  mClock.Advance(1);
  EXPECT_THAT(mRow.controller.menus, IsEmpty());
}

TEST_F(IconArrayPress, DraggedItOpensTheMenuAtOnceButAJitterIsNoDrag) {
  Press(mRow.view.get(), {190, 30});
  Drag(mRow.view.get(), {191, 30});
  EXPECT_THAT(mRow.controller.menus, IsEmpty());
  Drag(mRow.view.get(), {190.0 + QApplication::startDragDistance(), 30});
  EXPECT_THAT(mRow.controller.menus, ElementsAre(QPoint(190, 30)));
  mClock.Advance(1);
  Release(mRow.view.get(), {200, 30});
  EXPECT_THAT(mRow.controller.menus, ::testing::SizeIs(1));
  EXPECT_EQ(mRow.controller.commits, 0);
}

TEST_F(IconArrayPress, APressBesideTheItemsDoesNothing) {
  Press(mRow.view.get(), {5, 30});
  mClock.Advance(1);
  Release(mRow.view.get(), {5, 30});
  EXPECT_THAT(mRow.controller.selections, IsEmpty());
  EXPECT_THAT(mRow.controller.menus, IsEmpty());
  EXPECT_EQ(mRow.controller.commits, 0);
}

TEST_F(IconArrayPress, ADetachedViewForgetsItsPress) {
  Press(mRow.view.get(), {190, 30});
  mRow.view->setController(nullptr);
  mClock.Advance(1);
  EXPECT_THAT(mRow.controller.menus, IsEmpty());
}

TEST(IconArrayScrollWheel, OneMovePerNotchUpAndDownBeforeLeftAndRight) {
  struct Case {
    std::vector<QPoint> turns;  // eighths of a degree, x and y
    std::vector<int> selections;
  } cases[] = {
      {{{0, 120}}, {4}},            // up: back, wrapping from 0
      {{{0, -120}}, {1}},           // down
      {{{120, 0}}, {4}},            // left
      {{{-120, 0}}, {1}},           // right
      {{{120, -120}}, {1}},         // both: the vertical wins, one move only
      {{{0, -240}}, {1}},           // a fast turn still moves once
      {{{0, -60}, {0, -60}}, {1}},  // a fine wheel moves once per notch
      {{{0, -60}, {0, 60}, {0, 60}}, {4}},  // turning back starts over
      {{{0, 0}}, {}},
  };
  for (const Case& c : cases) {
    LaidOutView row(Kind::Row, 5);
    for (QPoint turn : c.turns) Wheel(row.view.get(), turn);
    EXPECT_EQ(row.controller.selections, c.selections) << c.turns.front().x() << ", " << c.turns.front().y();
  }
  LaidOutView grid(Kind::Grid, 10);
  grid.controller.selection = 1;
  Wheel(grid.view.get(), {0, -120});
  EXPECT_EQ(grid.controller.selection, 9);  // the grid's down
}

TEST(IconArrayKeys, EveryKeyGoesToTheControllerFirst) {
  LaidOutView row(Kind::Row, 5);
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
  QCoreApplication::sendEvent(row.view.get(), &tab);
  QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  QCoreApplication::sendEvent(row.view.get(), &other);
  EXPECT_THAT(row.controller.keys, ElementsAre(Qt::Key_Tab, Qt::Key_A));
  EXPECT_TRUE(tab.isAccepted());
  EXPECT_FALSE(other.isAccepted());
}

// The views on a dark HUD-like ground, grabbed as a window would show them.
QImage Picture(LaidOutView& inLaid, const QString& inName) {
  QWidget ground;
  ground.setAutoFillBackground(true);
  QPalette palette;
  palette.setColor(QPalette::Window, QColor(20, 60, 60));
  ground.setPalette(palette);
  ground.resize(inLaid.view->size());
  inLaid.view->setParent(&ground);
  inLaid.view->move(0, 0);
  QImage image = SaveScreenshot(&ground, inName);
  inLaid.view->setParent(nullptr);
  return image;
}

bool IsBright(QRgb inPixel) { return qRed(inPixel) > 150 && qGreen(inPixel) > 150 && qBlue(inPixel) > 150; }

TEST(IconArrayDrawingTest, EachViewDrawsItsHighlightNamesAndBadges) {
  {
    LaidOutView row(Kind::Row, 5);
    row.controller.selection = 2;
    row.controller.items[1].stop = true;
    row.controller.items[1].start = true;
    row.controller.items[3].disabled = true;
    row.controller.items[4].question = true;
    const QImage image = Picture(row, "icon-array-row");
    // The outline of the selected cell (x 172 to 244, y 2 to 74), under the icon's inset.
    EXPECT_TRUE(IsBright(image.pixel(172, 40)));
    EXPECT_FALSE(IsBright(image.pixel(30 + 72, 40 - 30)));  // the ground beside an unselected icon
    ASSERT_EQ(row.controller.look.names.size(), 1u);
    const DrawnName& name = row.controller.look.names[0];
    EXPECT_EQ(name.name, "Item 2");
    EXPECT_DOUBLE_EQ(name.left, 28 - 12);
    EXPECT_DOUBLE_EQ(name.mid, 28 + 72 * 2.5);
    EXPECT_DOUBLE_EQ(name.right, 28 + 72 * 5 + 12);
    EXPECT_DOUBLE_EQ(name.bottom, 28 - 24);
    EXPECT_TRUE(name.selected);
    EXPECT_EQ(row.controller.look.SavedContextDepth(), 0);
  }
  {
    LaidOutView grid(Kind::Grid, 10);
    grid.controller.selection = 9;
    grid.controller.items[0].close = true;
    const QImage image = Picture(grid, "icon-array-grid");
    EXPECT_TRUE(IsBright(image.pixel(100, 140)));  // the outline of item 9's cell
    ASSERT_EQ(grid.controller.look.names.size(), 1u);
    EXPECT_DOUBLE_EQ(grid.controller.look.names[0].right, 28 + 72 * 8 + 12);  // the top row's band
    EXPECT_DOUBLE_EQ(grid.controller.look.names[0].bottom, 28 - 24);
  }
  {
    LaidOutView list(Kind::List, 3);
    list.controller.selection = 1;
    list.controller.items[2].kill = true;
    const QImage image = Picture(list, "icon-array-list");
    EXPECT_TRUE(IsBright(image.pixel(28, 110)));  // the outline of row 1's icon square
    ASSERT_EQ(list.controller.look.names.size(), 3u);  // every row has its name
    const DrawnName& middle = list.controller.look.names[1];
    EXPECT_TRUE(middle.selected);
    EXPECT_DOUBLE_EQ(middle.left, 28 + 72 + 4);
    EXPECT_DOUBLE_EQ(middle.mid, 28 + 72);
    EXPECT_DOUBLE_EQ(middle.bottom, 104 + 24 + 4);
    EXPECT_FALSE(list.controller.look.names[0].selected);
  }
  {
    LaidOutView empty(Kind::List, 0);
    Picture(empty, "icon-array-list-empty");
    ASSERT_EQ(empty.controller.look.names.size(), 1u);
    EXPECT_EQ(empty.controller.look.names[0].name, "No programs");
    EXPECT_FALSE(empty.controller.look.names[0].selected);
  }
  {
    LaidOutView crowded(Kind::Grid, 200);
    crowded.controller.selection = 199;
    Picture(crowded, "icon-array-grid-crowded");
    EXPECT_EQ(crowded.view->FirstShownItem(), 152);  // the last six rows
  }
}

}  // namespace
