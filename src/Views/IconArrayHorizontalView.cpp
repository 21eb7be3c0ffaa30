#include "Views/IconArrayHorizontalView.h"

#include <algorithm>
#include <cmath>

#include "Views/IconArrayController.h"

QSizeF IconArrayHorizontalView::SubclassGetDesiredSizeForAvailableSize(const QSizeF& inAvailable) {
  const int items = std::max(ItemCount(), 1);
  const double natural = mProxySize + 8;
  // Many items would shrink the cells to nothing: below the smallest cell the row scrolls.
  mItemSize = std::max(std::min(natural, inAvailable.width() / items), std::min(natural, kMinimumCell));
  const int fit = std::clamp(static_cast<int>(std::floor(inAvailable.width() / mItemSize + 1e-9)), 1, items);
  SetLinesThatFit(fit);
  return QSizeF(fit * mItemSize, mItemSize);
}

QRectF IconArrayHorizontalView::ItemRect(int inIndex) const {
  const int column = ShownLineOfItem(inIndex);
  if (column < 0 || column >= ShownLineCount()) return QRectF();
  const QRectF bounds = WorkingBounds();
  return QRectF(bounds.x() + mItemSize * column, bounds.y(), mItemSize, mItemSize);
}

void IconArrayHorizontalView::DrawItem(QPainter& ioPainter, int inIndex) {
  const QRectF cell = ItemRect(inIndex);
  if (inIndex == SelectionIndex()) {
    const int first = FirstShownItem();
    const QRectF firstCell = ItemRect(first);
    const QRectF lastCell = ItemRect(first + ShownItemCount() - 1);
    DrawName(ioPainter, controller()->nameAtIndex(inIndex), firstCell.x() - 12, cell.center().x(),
             lastCell.right() + 12, cell.y() - 24, true, mouseIn());
    DrawSelectionHighlight(ioPainter, cell);
  }
  DrawIcon(ioPainter, inIndex, cell);
}
