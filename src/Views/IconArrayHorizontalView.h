// Icon-array layout: one row of icons, the selected item's name hanging below it.
#pragma once

#include "Views/IconArrayBase.h"

class IconArrayHorizontalView : public IconArrayBase {
 public:
  using IconArrayBase::IconArrayBase;

  QRectF ItemRect(int inIndex) const override;
  double ItemSize() const { return mItemSize; }

 protected:
  QSizeF SubclassGetDesiredSizeForAvailableSize(const QSizeF& inAvailable) override;
  void DrawItem(QPainter& ioPainter, int inIndex) override;

 private:
  double mItemSize = 0;  // the side of a cell: icon plus 8 points
};
