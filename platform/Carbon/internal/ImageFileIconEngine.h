// An icon drawn from the bytes of one image file, decoded at each size it is asked for, so
// that vector images stay sharp at every size.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QSize>

namespace qvcarbon {

class ImageFileIconEngine : public QIconEngine {
 public:
  // nullptr when the bytes are no image Qt can read.
  static ImageFileIconEngine* Create(const QByteArray& inBytes);

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
  QIconEngine* clone() const override;
  QString key() const override;

 private:
  ImageFileIconEngine(const QByteArray& inBytes, const QSize& inNaturalSize);
  QImage ImageOfSize(const QSize& inSize);

  QByteArray mBytes;
  QSize mNaturalSize;
  QHash<quint64, QImage> mImages;  // by width << 32 | height
};

}  // namespace qvcarbon
