#include "Views/BottomLeftCoordinates.h"

QRectF QtRectFromBottomLeft(const QRectF& inRect, double inHeight) {
  return QRectF(inRect.x(), inHeight - inRect.y() - inRect.height(), inRect.width(), inRect.height());
}

QRectF BottomLeftRectFromQt(const QRectF& inRect, double inHeight) { return QtRectFromBottomLeft(inRect, inHeight); }

QPointF QtPointFromBottomLeft(const QPointF& inPoint, double inHeight) { return QPointF(inPoint.x(), inHeight - inPoint.y()); }

QPointF BottomLeftPointFromQt(const QPointF& inPoint, double inHeight) { return QtPointFromBottomLeft(inPoint, inHeight); }
