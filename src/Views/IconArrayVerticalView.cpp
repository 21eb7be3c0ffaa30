#include "Views/IconArrayVerticalView.h"

#include <algorithm>
#include <cmath>

#include "Views/HUDDrawing.h"
#include "Views/IconArrayController.h"

QSizeF IconArrayVerticalView::SubclassGetDesiredSizeForAvailableSize(const QSizeF& inAvailable) {
  const int count = ItemCount();
  const int rows = std::max(count, 1);
  const double natural = std::max<double>(mProxySize + 8, kMinimumCell);
  // Many items would shrink the rows to nothing or below: under the smallest row the list scrolls.
  mItemSize = std::max(std::min(natural, (inAvailable.height() + 4) / rows - 4), kMinimumCell);
  const int fit =
      std::clamp(static_cast<int>(std::floor((inAvailable.height() + 4) / (mItemSize + 4) + 1e-9)), 1, rows);
  SetLinesThatFit(fit);

  double width = kMinimumNameWidth + mItemSize + 4;
  if (IconArrayController* source = controller()) {
    const HUDDrawing& drawing = source->drawing();
    if (count == 0)
      width = std::max(width, drawing.GetProgramSwitcherNameWidth(source->emptyMessage()));
    for (int i = 0; i < count; ++i)
      width = std::max(width, drawing.GetProgramSwitcherNameWidth(source->nameAtIndex(i)) + mItemSize + 4);
  }
  return QSizeF(width, fit * (mItemSize + 4) - 4);
}

QRectF IconArrayVerticalView::ItemRect(int inIndex) const {
  if (!controller()) return QRectF(0, 0, mItemSize, mItemSize);
  const int row = ShownLineOfItem(inIndex);
  const int rows = ShownLineCount();
  if (row < 0 || row >= rows) return QRectF();
  const QRectF bounds = WorkingBounds();
  return QRectF(bounds.x(), bounds.y() + (mItemSize + 4) * (rows - row - 1), bounds.width(), mItemSize);
}

void IconArrayVerticalView::DrawItem(QPainter& ioPainter, int inIndex) {
  const QRectF row = ItemRect(inIndex);
  const QRectF iconCell(row.x(), row.y(), mItemSize, mItemSize);
  const bool selected = inIndex == SelectionIndex();
  // mid left of left pins the capsule to the left of the band, beside the icon.
  DrawName(ioPainter, controller()->nameAtIndex(inIndex), row.x() + mItemSize + 4, row.x() + mItemSize, row.right(),
           row.y() + (mItemSize - 24) / 2 + 4, selected, selected && mouseIn());
  if (selected) DrawSelectionHighlight(ioPainter, iconCell);
  DrawIcon(ioPainter, inIndex, iconCell);
}

void IconArrayVerticalView::DrawEmptyMessage(QPainter& ioPainter) {
  const QRectF bounds = WorkingBounds();
  DrawName(ioPainter, controller()->emptyMessage(), bounds.x(), bounds.x() + bounds.width() / 2, bounds.right(),
           bounds.y() + (mItemSize - 24) / 2 + 4, false, false);
}
