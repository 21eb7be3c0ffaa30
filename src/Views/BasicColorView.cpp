#include "Views/BasicColorView.h"

#include <QPainter>

void BasicColorView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), mColor.isValid() ? mColor : QColor(Qt::black));
}
