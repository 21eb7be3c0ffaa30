// Icon-array layout: a list of full-width rows, each with its icon at the left and its name
// beside it; the empty message when there are no items.
#pragma once

#include "Views/IconArrayBase.h"

class IconArrayVerticalView : public IconArrayBase {
 public:
  static constexpr double kMinimumNameWidth = 190;

  using IconArrayBase::IconArrayBase;

  QRectF ItemRect(int inIndex) const override;
  double ItemSize() const { return mItemSize; }

 protected:
  QSizeF SubclassGetDesiredSizeForAvailableSize(const QSizeF& inAvailable) override;
  void DrawItem(QPainter& ioPainter, int inIndex) override;
  void DrawEmptyMessage(QPainter& ioPainter) override;

 private:
  double mItemSize = 0;
};
