// The two derived images of XIcon, drawn at whatever size they are asked for. Each draws
// into its own transparent image first, so its copy and source-atop steps touch only the
// icon, never what lies behind it.
#pragma once

#include <QIcon>
#include <QIconEngine>

// Paints by drawing the pixmap the subclass renders for the rectangle's device size.
class XRenderedImageRep : public QIconEngine {
 public:
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) final;
};

// The background over its whole extent, then the foreground scaled into the rectangle at
// (0.46 w, 0.04 h) of size (0.5 w, 0.5 h), measured from the lower left corner.
class MyCompositeImageRep : public XRenderedImageRep {
 public:
  MyCompositeImageRep(const QIcon& inBackground, const QIcon& inForeground);
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
  QIconEngine* clone() const override;

 private:
  QIcon i_foreground;
  QIcon i_background;
};

// The source, then white at alpha 0.6 wherever the source is opaque.
class MyDimmedImageRep : public XRenderedImageRep {
 public:
  explicit MyDimmedImageRep(const QIcon& inSource);
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
  QIconEngine* clone() const override;

 private:
  QIcon i_source;
};
