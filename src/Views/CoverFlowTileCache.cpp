#include "Views/CoverFlowTileCache.h"

#include <QLinearGradient>
#include <QPainter>
#include <cmath>

#include "Views/CoverFlowLayout.h"
#include "Views/TurnedImageDrawing.h"

CoverFlowTileCache::CoverFlowTileCache() : mTiles(kCapacity), mTurned(kCapacity) {}

void CoverFlowTileCache::Clear() {
  mTiles.clear();
  mTurned.clear();
}

const QImage& CoverFlowTileCache::Tile(int inIndex, const QIcon& inImage, int inSidePixels) {
  if (inSidePixels != mSidePixels) {
    Clear();
    mSidePixels = inSidePixels;
  }
  if (QImage* tile = mTiles.object(inIndex)) return *tile;
  QImage* tile = new QImage(MakeTile(inImage, inSidePixels));
  mTiles.insert(inIndex, tile);
  return *tile;
}

const CoverFlowTileCache::TurnedTile& CoverFlowTileCache::Turned(int inIndex, int inSide, const QImage& inTile,
                                                                 double inTileSide, const QTransform& inSideTransform,
                                                                 double inRatio) {
  const int key = TurnedKey(inIndex, inSide);
  if (TurnedTile* turned = mTurned.object(key)) return *turned;
  const QRectF drawn(0, 0, inTileSide, inTile.height() / inRatio);
  const QRectF bounds = inSideTransform.mapRect(drawn);
  const QPoint topLeft(static_cast<int>(std::floor(bounds.left() * inRatio)),
                       static_cast<int>(std::floor(bounds.top() * inRatio)));
  const QPoint bottomRight(static_cast<int>(std::ceil(bounds.right() * inRatio)),
                           static_cast<int>(std::ceil(bounds.bottom() * inRatio)));
  auto* turned = new TurnedTile{QImage(std::max(1, bottomRight.x() - topLeft.x()), std::max(1, bottomRight.y() - topLeft.y()),
                                       QImage::Format_ARGB32_Premultiplied),
                                topLeft};
  turned->image.fill(Qt::transparent);
  qvviews::DrawTurnedImage(turned->image, inTile,
                           QTransform::fromScale(drawn.width() / inTile.width(), drawn.height() / inTile.height()) *
                               inSideTransform * QTransform::fromScale(inRatio, inRatio) *
                               QTransform::fromTranslate(-topLeft.x(), -topLeft.y()));
  turned->image.setDevicePixelRatio(inRatio);
  mTurned.insert(key, turned);
  return *turned;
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
  // Onto whole pixels: copied, not sampled.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(0, side, mirrored);
  return tile;
}
