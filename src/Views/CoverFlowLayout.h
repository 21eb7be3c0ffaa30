// Where the tiles of a cover flow go: the selected tile faces the viewer in the middle, the
// others stand turned towards it on either side, stacked closer the further out they are. The
// scroll position is fractional while the row moves from one selection to the next. Qt
// coordinates, y down from the top of the view.
#pragma once

#include <QSizeF>
#include <QTransform>
#include <vector>

struct CoverFlowOptions {
  QSizeF itemSize{256, 256};
  bool showsLabels = true;
  bool showsScrollbar = true;
};

struct CoverFlowTile {
  int index;
  // Maps the tile's own rectangle {0, 0, side, side} (and its reflection below) into the view.
  QTransform transform;
  // A tile standing at a side (one place or more from the middle) is the side's SideTransform
  // moved right by x: -1 on the left, 1 on the right, 0 for a tile that turns as it moves.
  int side = 0;
  double x = 0;
};

class CoverFlowLayout {
 public:
  static constexpr double kReflection = 0.35;      // the reflection's height, in tile heights
  static constexpr double kTopMargin = 8;
  static constexpr double kLabelHeight = 24;
  static constexpr double kScrollbarArea = 22;     // the scroll bar and the space around it
  static constexpr double kSideAngle = 62;         // degrees a side tile is turned
  static constexpr double kCentreGap = 0.8;        // first side tile's centre from the middle, in tiles
  static constexpr double kSideSpacing = 0.22;     // between side tiles, in tiles

  CoverFlowLayout(const CoverFlowOptions& inOptions, const QSizeF& inViewSize, int inCount, double inPosition);

  static double RequiredHeightForItemHeight(const CoverFlowOptions& inOptions, double inItemHeight);

  // The side of a tile: the item height, less when the view is too low for it.
  double TileSide() const { return mSide; }
  // The first and last index drawn at this position; last < first when there are no items.
  int FirstVisible() const { return mFirst; }
  int LastVisible() const { return mLast; }
  // The visible tiles, the farthest first, so that nearer ones cover them.
  std::vector<CoverFlowTile> TilesInDrawingOrder() const;
  // The turn of every tile that stands at that side (-1 left, 1 right), as if its centre were at
  // x = 0; the tile's x moves it to its place.
  QTransform SideTransform(int inSide) const;
  // The top of the label band and of the scroll bar.
  double LabelTop() const;
  double ScrollbarTop() const;

 private:
  QTransform TileTransform(int inIndex) const;
  QTransform TransformAt(double inX, double inAngle) const;

  CoverFlowOptions mOptions;
  QSizeF mViewSize;
  int mCount;
  double mPosition;
  double mSide;
  int mFirst;
  int mLast;
};
