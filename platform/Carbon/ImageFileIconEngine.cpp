#include "Carbon/internal/ImageFileIconEngine.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>

namespace qvcarbon {

ImageFileIconEngine* ImageFileIconEngine::Create(const QByteArray& inBytes) {
  QBuffer buffer;
  buffer.setData(inBytes);
  buffer.open(QIODevice::ReadOnly);
  // The format comes from the contents: the file's name says nothing about it.
  QImageReader reader(&buffer);
  if (!reader.canRead()) return nullptr;
  QSize natural = reader.size();
  if (!natural.isValid()) {
    const QImage probe = reader.read();
    if (probe.isNull()) return nullptr;
    natural = probe.size();
  }
  return new ImageFileIconEngine(inBytes, natural);
}

ImageFileIconEngine::ImageFileIconEngine(const QByteArray& inBytes, const QSize& inNaturalSize)
    : mBytes(inBytes), mNaturalSize(inNaturalSize) {}

QImage ImageFileIconEngine::ImageOfSize(const QSize& inSize) {
  const quint64 key = (static_cast<quint64>(inSize.width()) << 32) | static_cast<quint32>(inSize.height());
  if (auto it = mImages.find(key); it != mImages.end()) return *it;
  QBuffer buffer;
  buffer.setData(mBytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setScaledSize(inSize);
  QImage image = reader.read();
  if (!image.isNull() && image.size() != inSize)
    image = image.scaled(inSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  mImages.insert(key, image);
  return image;
}

QSize ImageFileIconEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State) {
  return mNaturalSize.scaled(size, Qt::KeepAspectRatio);
}

QPixmap ImageFileIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
  const QSize fitted = actualSize(size, mode, state);
  if (fitted.isEmpty()) return QPixmap();
  return QPixmap::fromImage(ImageOfSize(fitted));
}

void ImageFileIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) {
  const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
  const QSize fitted = actualSize(rect.size(), mode, state);
  const QImage image = ImageOfSize(fitted * ratio);
  QRect target(QPoint(), fitted);
  target.moveCenter(rect.center());
  painter->drawImage(target, image);
}

QIconEngine* ImageFileIconEngine::clone() const { return new ImageFileIconEngine(*this); }

QString ImageFileIconEngine::key() const { return QStringLiteral("QuorvaneImageFile"); }

}  // namespace qvcarbon
