// The tile images of a cover flow, each the item's image scaled to the tile with its reflection
// below, made when a tile first comes into view and kept while the tile size stays: a long row
// scrolls without scaling an image again.
#pragma once

#include <QCache>
#include <QIcon>
#include <QImage>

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

  // The image fitted into the square, resting on its lower edge, with the reflection under it.
  static QImage MakeTile(const QIcon& inImage, int inSidePixels);

 private:
  QCache<int, QImage> mTiles;
  int mSidePixels = 0;
};
