// A turned image looks as an antialiased, smoothly transforming QPainter draws it: the same
// columns in the same places, the same edges, whichever way and however far it is turned, also
// where it hangs over the target's edges; a transform that is no such turn is QPainter's drawing.
#include <gmock/gmock.h>

#include <QImage>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ostream>
#include <string>

#include "Views/TurnedImageDrawing.h"

namespace {

// Squares of 8 pixels in alternating colours on an opaque ground reaching every edge, fading out
// below as a tile's reflection does: a column or row out of place shows at every square.
QImage Checkerboard() {
  QImage image(96, 130, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const bool light = ((x / 8) + (y / 8)) % 2 == 0;
      const int alpha = y < 96 ? 255 : 255 * (130 - y) / 40;
      image.setPixelColor(x, y, QColor(light ? 240 : 30, light ? 200 : 60, x * 2, alpha));
    }
  return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

struct TurnCase {
  const char* what;
  double angle;  // about the vertical axis, or about the view's axis with aboutViewAxis
  QPointF centre;
  bool aboutViewAxis = false;
};

void PrintTo(const TurnCase& inCase, std::ostream* inStream) { *inStream << inCase.what; }

class TurnedImageDrawingTest : public ::testing::TestWithParam<TurnCase> {};

TEST_P(TurnedImageDrawingTest, LooksAsQPainterDrawsIt) {
  const TurnCase& c = GetParam();
  const QImage image = Checkerboard();
  // As a cover flow turns its tiles: around the middle of the square, the eye three tiles away.
  const double eye = 1024 / (3 * 96.0);
  QTransform transform;
  transform.translate(c.centre.x(), c.centre.y());
  transform.scale(1 / eye, 1 / eye);
  transform.rotate(c.angle, c.aboutViewAxis ? Qt::ZAxis : Qt::YAxis);
  transform.scale(eye, eye);
  transform.translate(-48, -48);

  QImage turned(200, 180, QImage::Format_ARGB32_Premultiplied);
  turned.fill(Qt::transparent);
  qvviews::DrawTurnedImage(turned, image, transform);
  QImage painted(turned.size(), QImage::Format_ARGB32_Premultiplied);
  painted.fill(Qt::transparent);
  {
    QPainter painter(&painted);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(transform);
    painter.drawImage(QPointF(0, 0), image);
  }
  int worst = 0, covered = 0;
  for (int y = 0; y < turned.height(); ++y)
    for (int x = 0; x < turned.width(); ++x) {
      const QRgb a = turned.pixel(x, y), b = painted.pixel(x, y);
      worst = std::max(worst, std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                                  std::abs(qBlue(a) - qBlue(b)) + std::abs(qAlpha(a) - qAlpha(b)));
      covered += qAlpha(b) > 0;
    }
  EXPECT_GT(covered, 1000);
  // Rounding apart, pixel for pixel (the four channels' differences summed): an image a quarter of
  // a pixel off differs by over a hundred at the squares' edges.
  EXPECT_LE(worst, c.aboutViewAxis ? 0 : 48);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TurnedImageDrawingTest,
    ::testing::Values(TurnCase{"facing", 0, {100, 70}}, TurnCase{"barely turned", 1.5, {100.3, 70.6}},
                      TurnCase{"turned left", 35, {99.7, 71.2}}, TurnCase{"turned right", -35, {100.5, 69.5}},
                      TurnCase{"at a side left", 62, {101.25, 70}}, TurnCase{"at a side right", -62, {98.8, 70}},
                      TurnCase{"over the target's edges", 20, {10.4, 20.7}},
                      TurnCase{"tilted in the view, no turn", 20, {100, 70}, true}),
    [](const ::testing::TestParamInfo<TurnCase>& inInfo) {
      std::string name = inInfo.param.what;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

}  // namespace
