#include "Utility/NSBezierPathExtensions.h"

#include <QColor>
#include <QLineF>
#include <QPen>

void DrawRectWithStyle(QPainter& ioPainter, const QRectF& inRect, const ZXRectStyle* inStyle) {
  // Edges keep their meaning on screen: the bottom edge is the larger y here.
  for (const ZXRectStyle* line = inStyle; line && line->white >= 0; ++line) {
    const qreal inset = line->inset;
    const qreal left = inRect.left() + inset, right = inRect.right() - inset;
    const qreal top = inRect.top() + inset, bottom = inRect.bottom() - inset;
    QLineF stroke;
    switch (line->edge) {
      case 0: stroke = QLineF(left, bottom, left, top); break;
      case 1: stroke = QLineF(left, bottom, right, bottom); break;
      case 2: stroke = QLineF(right, bottom, right, top); break;
      case 3: stroke = QLineF(left, top, right, top); break;
      default: continue;
    }
    ioPainter.setPen(QPen(QColor::fromRgbF(line->white, line->white, line->white, 1.0), 1.0));
    ioPainter.drawLine(stroke);
  }
}
