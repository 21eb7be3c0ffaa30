// The cover flow's scroll bar, which the view draws itself with the rest of the row: a dark track
// across the middle two thirds of the view under the labels, and a light knob one item's share of
// the track wide (never narrower than a finger's hold) standing where the selection stands in the
// row, at the left end for the first item and at the right end for the last. Qt coordinates.
#pragma once

#include <QPainter>
#include <QRectF>
#include <QSizeF>

class CoverFlowScrollbar {
 public:
  static constexpr double kHeight = 16;
  static constexpr double kMinimumKnobWidth = 24;

  // inTop is the layout's ScrollbarTop: the track stands 3 points below it.
  CoverFlowScrollbar(const QSizeF& inViewSize, double inTop, int inCount, int inSelection);

  QRectF Track() const { return mTrack; }
  QRectF Knob() const;
  // The item that puts the knob's left edge nearest to inKnobLeft, the first or the last past the
  // track's ends.
  int IndexForKnobLeft(double inKnobLeft) const;

  void Draw(QPainter& inPainter) const;

 private:
  double KnobWidth() const;

  QRectF mTrack;
  int mCount;
  int mSelection;
};
