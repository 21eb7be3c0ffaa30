#include "Views/CoverFlowTileCache.h"

#include <QLinearGradient>
#include <QPainter>
#include <cmath>

#include "Views/CoverFlowLayout.h"

CoverFlowTileCache::CoverFlowTileCache() : mTiles(kCapacity) {}

void CoverFlowTileCache::Clear() { mTiles.clear(); }

const QImage& CoverFlowTileCache::Tile(int inIndex, const QIcon& inImage, int inSidePixels) {
  if (inSidePixels != mSidePixels) {
    mTiles.clear();
    mSidePixels = inSidePixels;
  }
  if (QImage* tile = mTiles.object(inIndex)) return *tile;
  QImage* tile = new QImage(MakeTile(inImage, inSidePixels));
  mTiles.insert(inIndex, tile);
  return *tile;
}

QImage CoverFlowTileCache::MakeTile(const QIcon& inImage, int inSidePixels) {
  const int side = std::max(1, inSidePixels);
  const int reflection = static_cast<int>(std::lround(side * CoverFlowLayout::kReflection));
  QImage tile(side, side + reflection, QImage::Format_ARGB32_Premultiplied);
  tile.fill(Qt::transparent);

  const QPixmap pixmap = inImage.pixmap(QSize(side, side));
  if (pixmap.isNull()) return tile;
  const QSize fitted = pixmap.size().scaled(side, side, Qt::KeepAspectRatio);
  const QRect image((side - fitted.width()) / 2, side - fitted.height(), fitted.width(), fitted.height());

  QPainter painter(&tile);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawPixmap(image, pixmap);

  // The reflection: the image mirrored under its lower edge, fading out downwards.
  QImage mirrored(side, reflection, QImage::Format_ARGB32_Premultiplied);
  mirrored.fill(Qt::transparent);
  {
    QPainter mirror(&mirrored);
    mirror.setRenderHint(QPainter::SmoothPixmapTransform);
    mirror.translate(0, image.height());
    mirror.scale(1, -1);
    mirror.drawPixmap(QRect(image.x(), 0, image.width(), image.height()), pixmap);
    mirror.resetTransform();
    mirror.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    QLinearGradient fade(0, 0, 0, reflection);
    fade.setColorAt(0, QColor(0, 0, 0, 110));
    fade.setColorAt(1, QColor(0, 0, 0, 0));
    mirror.fillRect(mirrored.rect(), fade);
  }
  painter.drawImage(0, side, mirrored);
  return tile;
}
