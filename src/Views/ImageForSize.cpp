#include "Views/ImageForSize.h"

#include <QPainter>

qsizetype ChooseRepresentationForSize(const QList<QSize>& inSizes, const QSize& inSize) {
  qsizetype largest = -1, smallestFitting = -1;
  for (qsizetype i = 0; i < inSizes.size(); ++i) {
    const QSize& size = inSizes[i];
    if (largest < 0 || size.width() > inSizes[largest].width()) largest = i;
    const bool fits = size.width() >= inSize.width() && size.height() >= inSize.height();
    if (fits && (smallestFitting < 0 || size.width() < inSizes[smallestFitting].width())) smallestFitting = i;
  }
  return smallestFitting >= 0 ? smallestFitting : largest;
}

QPixmap ImageForSize(const QIcon& inIcon, const QSize& inSize) {
  const QList<QSize> sizes = inIcon.availableSizes();
  const qsizetype chosen = ChooseRepresentationForSize(sizes, inSize);
  if (chosen < 0) return {};
  // The bitmap itself, at its own pixel size (never the icon's own rescaling), then drawn to size.
  QPixmap bitmap = inIcon.pixmap(sizes[chosen], 1.0);
  if (bitmap.size() == inSize) return bitmap;
  return bitmap.scaled(inSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage ImageRefCopy(const QPixmap& inImage) {
  QImage image(inImage.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawPixmap(0, 0, inImage);
  painter.end();
  return image;
}
