#include "Views/IconArrayIconGridView.h"

#include <algorithm>
#include <cmath>

#include "CFMethods/XAssert.h"
#include "Views/IconArrayController.h"

QSizeF IconArrayIconGridView::SubclassGetDesiredSizeForAvailableSize(const QSizeF& inAvailable) {
  mCount = ItemCount();
  const int items = std::max(mCount, 1);
  mIGCols = std::min(items, kMaximumColumns);
  mIGRows = (items + mIGCols - 1) / mIGCols;
  const double natural = mProxySize + 8;
  double size = std::min(natural, inAvailable.width() / mIGCols);
  size = std::min(size, (inAvailable.height() + 28) / mIGRows - 28);
  // Many rows would shrink the cells to nothing or below: under the smallest cell the rows scroll.
  mItemSize = std::max(size, std::min(natural, kMinimumCell));
  const int fit =
      std::clamp(static_cast<int>(std::floor((inAvailable.height() + 28) / (mItemSize + 28) + 1e-9)), 1, mIGRows);
  SetLinesThatFit(fit);
  return QSizeF(mIGCols * mItemSize, (mItemSize + 28) * fit - 28);
}

QRectF IconArrayIconGridView::ItemRect(int inIndex) const {
  const int row = ShownLineOfItem(inIndex);
  const int rows = ShownLineCount();
  if (row < 0 || row >= rows) return QRectF();
  const QRectF bounds = WorkingBounds();
  return QRectF(bounds.x() + mItemSize * (inIndex % mIGCols), bounds.y() + (mItemSize + 28) * (rows - row - 1),
                mItemSize, mItemSize);
}

void IconArrayIconGridView::DrawItem(QPainter& ioPainter, int inIndex) {
  const QRectF cell = ItemRect(inIndex);
  if (inIndex == SelectionIndex()) {
    const int first = FirstShownItem();
    const int lastOfTopRow = std::min(first + mIGCols, ItemCount()) - 1;
    DrawName(ioPainter, controller()->nameAtIndex(inIndex), ItemRect(first).x() - 12, cell.center().x(),
             ItemRect(lastOfTopRow).right() + 12, cell.y() - 24, true, mouseIn());
    DrawSelectionHighlight(ioPainter, cell);
  }
  DrawIcon(ioPainter, inIndex, cell);
}

bool IconArrayIconGridView::CanMove() {
  XAssert(mCount == controller()->Count());
  return mCount >= 2;
}

void IconArrayIconGridView::SelectIfMoved(int inIndex) {
  if (inIndex != SelectionIndex()) controller()->setSelectionIndex(inIndex);
}

void IconArrayIconGridView::MoveSelectionDown() {
  if (!controller() || !CanMove()) return;
  const int selection = SelectionIndex();
  const int column = selection % mIGCols;
  int index = (selection / mIGCols + 1) * mIGCols + column;
  if (index >= mCount) index = column;  // back to the top of the same column
  SelectIfMoved(index);
}

void IconArrayIconGridView::MoveSelectionUp() {
  if (!controller() || !CanMove()) return;
  const int selection = SelectionIndex();
  const int row = selection / mIGCols;
  const int column = selection % mIGCols;
  int targetRow = row - 1;
  if (row == 0) {
    // Round to the bottom: the last row, or the one above it where the last row is short.
    targetRow = (mCount - 1) / mIGCols;
    if (targetRow * mIGCols + column >= mCount) --targetRow;
  }
  SelectIfMoved(targetRow * mIGCols + column);
}

void IconArrayIconGridView::MoveSelectionRight() {
  if (!controller() || !CanMove()) return;
  const int selection = SelectionIndex();
  const int row = selection / mIGCols;
  int index = row * mIGCols + (selection % mIGCols + 1) % mIGCols;
  if (index >= mCount) index = row * mIGCols;  // a short last row wraps at its last item
  SelectIfMoved(index);
}

void IconArrayIconGridView::MoveSelectionLeft() {
  if (!controller() || !CanMove()) return;
  const int selection = SelectionIndex();
  const int row = selection / mIGCols;
  const int index = row * mIGCols + (selection % mIGCols + mIGCols - 1) % mIGCols;
  SelectIfMoved(std::min(index, mCount - 1));
}
