// Icon-array layout: a grid of up to eight columns, the selected item's name in the gap below
// its row; the arrows move through the grid, wrapping within a column or a row.
#pragma once

#include "Views/IconArrayBase.h"

class IconArrayIconGridView : public IconArrayBase {
 public:
  static constexpr int kMaximumColumns = 8;

  using IconArrayBase::IconArrayBase;

  void MoveSelectionLeft() override;
  void MoveSelectionRight() override;
  void MoveSelectionUp() override;
  void MoveSelectionDown() override;

  QRectF ItemRect(int inIndex) const override;
  double ItemSize() const { return mItemSize; }
  int Rows() const { return mIGRows; }
  int Columns() const { return mIGCols; }

 protected:
  QSizeF SubclassGetDesiredSizeForAvailableSize(const QSizeF& inAvailable) override;
  void DrawItem(QPainter& ioPainter, int inIndex) override;
  int LineOfItem(int inIndex) const override { return mIGCols > 0 ? inIndex / mIGCols : 0; }
  int LineCount() const override { return mIGRows; }

 private:
  // Whether a move may go ahead: the grid was laid out for the current count, and has two items.
  bool CanMove();
  void SelectIfMoved(int inIndex);

  double mItemSize = 0;
  int mIGRows = 1;
  int mIGCols = 1;
  int mCount = 0;  // the item count at the last layout
};
