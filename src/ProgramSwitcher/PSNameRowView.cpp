#include "ProgramSwitcher/PSNameRowView.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "ProgramSwitcher/PSHUDController.h"

PSNameRowView::PSNameRowView(PSHUDController& inController, QWidget* inParent)
    : QWidget(inParent), mController(inController) {
}

void PSNameRowView::setSelectionIndex(CFIndex inIndex) {
  if (inIndex >= 0 && inIndex < mCount) mSelection = inIndex;
}

void PSNameRowView::Step(int inBy) {
  if (mCount <= 0) return;
  mSelection = ((mSelection + inBy) % mCount + mCount) % mCount;
  update();
}

QSizeF PSNameRowView::GetDesiredSizeForAvailableSize(QSizeF inAvailable) {
  const double width = std::max<CFIndex>(1, mCount) * kItemWidth;
  return QSizeF(std::min(width, inAvailable.width()), kItemHeight);
}

void PSNameRowView::Rebuilt(CFIndex inCount, CFIndex inIndex) {
  mCount = inCount;
  mSelection = inIndex >= 0 && inIndex < inCount ? inIndex : 0;
  update();
}

CFIndex PSNameRowView::IndexAt(QPoint inPoint) const {
  if (mCount <= 0 || inPoint.y() < 0 || inPoint.y() >= height() || inPoint.x() < 0) return -1;
  const CFIndex index = inPoint.x() / std::max(1, int(width() / mCount));
  return index < mCount ? index : -1;
}

void PSNameRowView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (mCount <= 0) {
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter, mController.emptyMessage());
    return;
  }
  const int itemWidth = std::max(1, int(width() / mCount));
  for (CFIndex i = 0; i < mCount; ++i) {
    const QRect item(int(i) * itemWidth, 0, itemWidth, height());
    if (i == mSelection) {
      painter.setPen(QPen(Qt::white, 2));
      painter.setBrush(QColor(255, 255, 255, 50));
      painter.drawRoundedRect(item.adjusted(3, 3, -3, -3), 8, 8);
    }
    QString text = mController.nameAtIndex(i);
    if (mController.stopAtIndex(i)) text = QStringLiteral("✕ ") + text;
    if (mController.killAtIndex(i)) text = QStringLiteral("☠ ") + text;
    if (mController.startAtIndex(i)) text = QStringLiteral("▶ ") + text;
    if (mController.questionAtIndex(i)) text = QStringLiteral("? ") + text;
    painter.setPen(mController.disabledAtIndex(i) ? QColor(255, 255, 255, 120) : QColor(Qt::white));
    painter.drawText(item.adjusted(8, 0, -8, 0), Qt::AlignCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(text, Qt::ElideRight, item.width() - 16));
  }
}

void PSNameRowView::mouseReleaseEvent(QMouseEvent* inEvent) {
  if (inEvent->button() == Qt::LeftButton) mController.MouseUpOnItem(IndexAt(inEvent->position().toPoint()));
}
