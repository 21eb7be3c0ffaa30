// Pointing at a palette's parts and entries, in window pixels as the window measures them.
#pragma once

#include <QPointF>

#include "Palette/PaletteWindow.h"

inline QPointF CentreOfPart(const PaletteWindow& inWindow, int inPart) {
  const CGRect r = inWindow.PartRectInWindow(inPart);
  return QPointF(r.origin.x + r.size.width / 2, inWindow.height() - r.origin.y - r.size.height / 2);
}

// The middle of the row's cell, drawn from the top of the matrix.
inline QPointF CentreOfRow(const PaletteWindow& inWindow, int inRow) {
  const CGRect matrix = inWindow.PartRectInWindow(qvpalette::kPartMatrix);
  const CGSize scale = inWindow.Part(qvpalette::kPartMatrix).scale;
  const double top = inWindow.height() - matrix.origin.y - matrix.size.height;
  return QPointF(matrix.origin.x + 10 * scale.width, top + (inRow + 0.5) * inWindow.CellSize().height * scale.height);
}
