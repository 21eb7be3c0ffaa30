#include "ClipboardSwitcher/CSImageView.h"

#include <QPainter>

void CSImageView::SetImage(const QImage& inImage) {
  mImage = inImage;
  update();
}

void CSImageView::paintEvent(QPaintEvent*) {
  if (mImage.isNull()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  QSize size = mImage.size();
  if (size.width() > width() || size.height() > height()) size.scale(this->size(), Qt::KeepAspectRatio);
  painter.drawImage(QRect(QPoint(0, 0), size), mImage);
}
