// The views lay themselves out with y growing upwards from their lower edge, as their geometry was
// worked out; Qt paints and reports the mouse with y growing downwards from the top. Every
// conversion between the two goes through here.
#pragma once

#include <QPointF>
#include <QRectF>

// A rectangle of a view inHeight high, from one convention to the other (the mapping is its own
// inverse, so both directions are the same function).
QRectF QtRectFromBottomLeft(const QRectF& inRect, double inHeight);
QRectF BottomLeftRectFromQt(const QRectF& inRect, double inHeight);
QPointF QtPointFromBottomLeft(const QPointF& inPoint, double inHeight);
QPointF BottomLeftPointFromQt(const QPointF& inPoint, double inHeight);
