#include "XCAF/XIconImageReps.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace {

// The icon over the whole rectangle, whatever its own proportions.
void DrawStretched(QPainter& painter, const QIcon& icon, const QRectF& rect) {
  const QSize size = rect.size().toSize().expandedTo(QSize(1, 1));
  const QPixmap image = icon.pixmap(size);
  if (!image.isNull()) painter.drawPixmap(rect, image, QRectF(image.rect()));
}

template <class Drawing>
QPixmap Render(const QSize& size, Drawing draw) {
  if (size.isEmpty()) return QPixmap();
  QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
  canvas.fill(Qt::transparent);
  {
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    draw(painter, QRectF(QPointF(0, 0), QSizeF(size)));
  }
  return QPixmap::fromImage(canvas);
}

}  // namespace

void XRenderedImageRep::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) {
  const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
  const QPixmap image = pixmap(rect.size() * ratio, mode, state);
  painter->drawPixmap(QRectF(rect), image, QRectF(image.rect()));
}

MyCompositeImageRep::MyCompositeImageRep(const QIcon& inBackground, const QIcon& inForeground)
    : i_foreground(inForeground), i_background(inBackground) {}

QPixmap MyCompositeImageRep::pixmap(const QSize& size, QIcon::Mode, QIcon::State) {
  return Render(size, [this](QPainter& painter, const QRectF& bounds) {
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    DrawStretched(painter, i_background, bounds);
    // Qt's origin is the upper left: 0.04 of the height from the bottom is 0.46 from the top.
    const QRectF badge(bounds.x() + 0.46 * bounds.width(), bounds.y() + 0.46 * bounds.height(), 0.5 * bounds.width(),
                       0.5 * bounds.height());
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    DrawStretched(painter, i_foreground, badge);
  });
}

QIconEngine* MyCompositeImageRep::clone() const { return new MyCompositeImageRep(i_background, i_foreground); }

MyDimmedImageRep::MyDimmedImageRep(const QIcon& inSource) : i_source(inSource) {}

QPixmap MyDimmedImageRep::pixmap(const QSize& size, QIcon::Mode, QIcon::State) {
  return Render(size, [this](QPainter& painter, const QRectF& bounds) {
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    DrawStretched(painter, i_source, bounds);
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.fillRect(bounds, QColor::fromRgbF(1.0, 1.0, 1.0, 0.6));
  });
}

QIconEngine* MyDimmedImageRep::clone() const { return new MyDimmedImageRep(i_source); }
