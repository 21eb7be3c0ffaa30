// The list's layout pass and its dragging.
#include <QLabel>

#include "Utility/VqViewAnimation.h"

#include "ViewListFixtures.h"

namespace viewlisttest {
namespace {

using ViewListLayoutTest = ViewListFixture;

TEST_F(ViewListLayoutTest, RowsLieInTheOrderOfTheirDestinationsAtFullWidth) {
  AddRows(3);
  Row(1)->resize(100, 30);
  const qint64 destinations[] = {5, 1, 3};
  for (int n = 1; n <= 3; ++n) Row(n)->setDestinationIndex(destinations[n - 1]);
  for (bool animate : {false, true}) {
    mList->swish(animate);
    const std::vector<ViewListItem*> visible = mList->visibleSubviews();
    ASSERT_EQ(visible.size(), 3u) << animate;
    EXPECT_EQ(visible[0], Row(2));
    EXPECT_EQ(visible[1], Row(3));
    EXPECT_EQ(visible[2], Row(1));
    EXPECT_EQ(Row(2)->geometry(), QRect(0, 0, 100, 20)) << animate;
    EXPECT_EQ(Row(3)->geometry(), QRect(0, 20, 100, 20)) << animate;
    EXPECT_EQ(Row(1)->geometry(), QRect(0, 40, 100, 30)) << animate;
    EXPECT_EQ(mList->height(), 73) << animate;
    EXPECT_EQ(mList->totalHeight(), 70u);
    // No picture of a faded row stays behind.
    EXPECT_TRUE(mList->findChildren<QLabel*>().empty()) << animate;
    EXPECT_FALSE(VqViewAnimation::AnimationInProgress());
  }
}

TEST_F(ViewListLayoutTest, IncludeStatesHideShowAndRemoveRowsAndTheSelectionFollows) {
  AddRows(4);
  for (bool animate : {false, true}) {
    Select({2, 3}, 3);
    Row(2)->setDestinationIncludeState(1);
    mList->swish(animate);
    EXPECT_TRUE(Row(2)->isHidden()) << animate;
    EXPECT_EQ(Row(2)->parentWidget(), mList);
    EXPECT_EQ(Selection(), std::vector<int>{3}) << animate;
    EXPECT_EQ(Row(3)->y(), 20);
    Row(2)->setDestinationIncludeState(0);
    mList->swish(animate);
    EXPECT_FALSE(Row(2)->isHidden());
    EXPECT_EQ(Row(2)->y(), 20);
    EXPECT_EQ(Row(3)->y(), 40);
  }
  Select({3, 4}, 3);
  QPointer<ViewListItem> going = Row(3);
  going->setDestinationIncludeState(2);
  mList->swish(true);
  EXPECT_TRUE(going.isNull());
  mRows.erase(mRows.begin() + 2);
  EXPECT_EQ(mList->Rows().size(), 3u);
  EXPECT_EQ(Selection(), std::vector<int>{3});
  EXPECT_EQ(Anchor(), 3);
  EXPECT_EQ(mList->height(), 63);
}

TEST_F(ViewListLayoutTest, ANewRowComesInHiddenAndAppearsAtItsPlace) {
  AddRows(2);
  auto* row = new TitledRow(QStringLiteral("new"), 25);
  mList->addViewListItem(row);
  EXPECT_TRUE(row->isHidden());
  EXPECT_EQ(row->width(), mList->width());
  row->setDestinationIndex(-1);
  mList->swish(true, row);
  EXPECT_EQ(mList->visibleSubviews().front(), row);
  EXPECT_EQ(Row(1)->y(), 25);
  EXPECT_EQ(mList->singleSelectedView(), row);
}

TEST_F(ViewListLayoutTest, ADragShowsAtMostFortyRowsBeforeAndThirtyNineAfterTheDraggedOne) {
  AddRows(100, 4);
  mList->selectAll();
  const ViewList::DragImage drag = mList->MakeDragImage(Row(50));
  ASSERT_EQ(drag.rows.size(), 80u);
  EXPECT_EQ(drag.rows.front(), Row(10));
  EXPECT_EQ(drag.rows.back(), Row(89));
  EXPECT_EQ(drag.image.size(), QSize(100, 320));
  EXPECT_EQ(drag.topLeftInRow, QPoint(0, -160));
  // A row that is not selected is dragged alone.
  Select({1}, 1);
  EXPECT_EQ(mList->MakeDragImage(Row(5)).rows, std::vector<ViewListItem*>{Row(5)});
  EXPECT_EQ(gAssertions, std::vector<std::string>{"false"});
}

TEST_F(ViewListLayoutTest, WithoutADragPasteboardNoDragStartsAndTheMasksFollowDeletion) {
  AddRows(3);
  Select({1}, 1);
  EXPECT_FALSE(mList->viewListItemMouseDragged(Row(1), nullptr));
  EXPECT_EQ(mList->draggingSourceOperationMask(true), UInt64{1});
  mDelegate.deletes = true;
  EXPECT_EQ(mList->draggingSourceOperationMask(true), UInt64{49});
  EXPECT_EQ(mList->draggingSourceOperationMask(false), UInt64{33});
}

struct DropDelegate : RecordingDelegate {
  std::optional<UInt64> ViewListDraggingEntered(ViewList*, const ViewListDragInfo&) override { return 1; }
  std::optional<UInt64> ViewListDraggingUpdated(ViewList*, const ViewListDragInfo&) override { return 1; }
};

TEST_F(ViewListLayoutTest, DropPositionsAreTheGapsBetweenVisibleRows) {
  DropDelegate drops;
  mList->setDelegate(&drops);
  AddRows(4);
  const auto at = [&](int inRow, int inDy) {
    ViewListItem* row = Row(inRow);
    return ViewListDragInfo{row->mapTo(row->window(), QPoint(10, inDy)), nullptr};
  };
  const QPoint empty = mList->mapTo(mList->window(), QPoint(10, 95));
  // Without a placeholder: the row under the pointer, or 0 over empty space.
  mList->draggingEntered(at(3, 15));
  EXPECT_TRUE(Row(3)->dragHighlight());
  mList->draggingUpdated(at(2, 2));
  EXPECT_FALSE(Row(3)->dragHighlight());
  EXPECT_TRUE(mList->performDragOperation(at(2, 2)));
  mList->draggingEntered(ViewListDragInfo{empty, nullptr});
  mList->performDragOperation(ViewListDragInfo{empty, nullptr});
  EXPECT_EQ(drops.dropPositions, (std::vector<qint64>{1, 0}));
  EXPECT_FALSE(Row(2)->dragHighlight());

  // With one: the gap before a row's upper half and after its lower half.
  TitledRow placeholder(QStringLiteral("gap"), 10);
  mList->setDragDestinationView(&placeholder);
  drops.dropPositions.clear();
  mList->draggingEntered(at(1, 3));
  EXPECT_EQ(mList->CurrentDragIndex2(), 0);
  EXPECT_EQ(mList->visibleSubviews().front(), &placeholder);
  mList->draggingUpdated(at(1, 15));
  EXPECT_EQ(mList->CurrentDragIndex2(), 2);
  EXPECT_EQ(mList->visibleSubviews().at(1), &placeholder);
  mList->performDragOperation(at(1, 15));
  const ViewListItem* last = mList->visibleSubviews().back();
  mList->draggingEntered(ViewListDragInfo{last->mapTo(last->window(), QPoint(10, 15)), nullptr});
  drops.acceptDrops = false;
  mList->performDragOperation(ViewListDragInfo{last->mapTo(last->window(), QPoint(10, 15)), nullptr});
  EXPECT_EQ(drops.dropPositions, (std::vector<qint64>{1, 4}));
  // A refused drop puts the rows back, without the placeholder.
  EXPECT_EQ(mList->visibleSubviews().size(), 4u);
  EXPECT_EQ(Row(1)->y(), 0);
  mList->setDragDestinationView(nullptr);
  mList->setDelegate(&mDelegate);
}

}  // namespace
}  // namespace viewlisttest
