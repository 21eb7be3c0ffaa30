// The tile images of a cover flow, each the item's image scaled to the tile with its reflection
// below, made when a tile first comes into view and kept while the tile size stays: a long row
// scrolls without scaling an image again. Every tile standing at a side has that side's turn, so
// each is also kept turned, once per side: drawing the row then moves those images into place
// instead of turning every tile again in each frame.
#pragma once

#include <QCache>
#include <QIcon>
#include <QImage>
#include <QPoint>
#include <QTransform>

class CoverFlowTileCache {
 public:
  // How many tiles are kept at most; a row shows far fewer at a time.
  static constexpr int kCapacity = 128;

  CoverFlowTileCache();

  // The tile for the item at that side in device pixels; a new side empties the cache.
  const QImage& Tile(int inIndex, const QIcon& inImage, int inSidePixels);
  bool Contains(int inIndex) const { return mTiles.contains(inIndex); }
  void Clear();
  int Size() const { return static_cast<int>(mTiles.size()); }

  struct TurnedTile {
    QImage image;   // in device pixels, at the view's pixel ratio
    QPoint origin;  // its top-left corner, in device pixels, for a tile centred at x = 0
  };
  // The tile at inIndex as inSideTransform turns it (the layout's SideTransform of inSide), made
  // from inTile on first use.
  const TurnedTile& Turned(int inIndex, int inSide, const QImage& inTile, double inTileSide,
                           const QTransform& inSideTransform, double inRatio);
  bool ContainsTurned(int inIndex, int inSide) const { return mTurned.contains(TurnedKey(inIndex, inSide)); }

  // The image fitted into the square, resting on its lower edge, with the reflection under it.
  static QImage MakeTile(const QIcon& inImage, int inSidePixels);

 private:
  static int TurnedKey(int inIndex, int inSide) { return inIndex * 2 + (inSide > 0 ? 1 : 0); }

  QCache<int, QImage> mTiles;
  QCache<int, TurnedTile> mTurned;
  int mSidePixels = 0;
};
