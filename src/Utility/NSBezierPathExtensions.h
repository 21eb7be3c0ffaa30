// Border lines inside a rectangle, drawn from a style table.
#pragma once

#include <QPainter>
#include <QRectF>

#include "CoreFoundation/CFBase.h"

// One line: the edge (0 left, 1 bottom, 2 right, 3 top; others draw nothing), its inset from
// the rectangle's sides and its grey level. A negative level ends the table.
struct ZXRectStyle {
  SInt64 edge;
  float inset;
  float white;
};

void DrawRectWithStyle(QPainter& ioPainter, const QRectF& inRect, const ZXRectStyle* inStyle);
