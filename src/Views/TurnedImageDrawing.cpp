#include "Views/TurnedImageDrawing.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace qvviews {

namespace {

// A premultiplied pixel with each channel in 16 bits of its own, so that one multiplication
// weighs all four, and back.
inline uint64_t Spread(uint32_t inPixel) {
  return (inPixel & 0x00ff00ffu) | (static_cast<uint64_t>(inPixel & 0xff00ff00u) << 24);
}
inline uint32_t Gather(uint64_t inSpread) {
  return static_cast<uint32_t>(inSpread & 0x00ff00ffu) | static_cast<uint32_t>((inSpread >> 24) & 0xff00ff00u);
}

constexpr uint64_t kChannels = 0x00ff00ff00ff00ffull;

// a and b blended, inWeight (0 to 256) of the way to b. No channel can carry into the next:
// 255 * 256 fits in 16 bits.
inline uint64_t Blend(uint64_t inA, uint64_t inB, uint32_t inWeight) {
  return ((inA * (256 - inWeight) + inB * inWeight) >> 8) & kChannels;
}

// A share from 0 to 1 in 256ths.
inline uint32_t Share(double inShare) { return static_cast<uint32_t>(inShare * 256 + 0.5); }

// How much of [inLow, inLow + 1] lies inside [inFrom, inTo].
inline double Overlap(double inLow, double inFrom, double inTo) {
  return std::clamp(std::min(inLow + 1, inTo) - std::max(inLow, inFrom), 0.0, 1.0);
}

bool TurnsAboutVerticalAxis(const QTransform& inTransform, int inWidth) {
  // x and the depth may depend on the image's x only, and the whole image stands before the eye.
  const double scale = std::abs(inTransform.m11()) + std::abs(inTransform.m22());
  return inTransform.isInvertible() && std::abs(inTransform.m21()) <= 1e-9 * scale &&
         std::abs(inTransform.m23()) <= 1e-12 * std::abs(inTransform.m33()) && std::abs(inTransform.m22()) > 0 &&
         inTransform.m33() > 0 && inTransform.m13() * inWidth + inTransform.m33() > 0;
}

}  // namespace

void DrawTurnedImage(QImage& ioTarget, const QImage& inImage, const QTransform& inTransform) {
  if (inImage.isNull() || ioTarget.isNull()) return;
  if (!TurnsAboutVerticalAxis(inTransform, inImage.width()) || inImage.format() != QImage::Format_ARGB32_Premultiplied ||
      ioTarget.format() != QImage::Format_ARGB32_Premultiplied) {
    QPainter painter(&ioTarget);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    const double perPixel = 1 / ioTarget.devicePixelRatio();
    painter.setTransform(inTransform * QTransform::fromScale(perPixel, perPixel));
    painter.drawImage(QPointF(0, 0), inImage);
    return;
  }
  const double m11 = inTransform.m11(), m12 = inTransform.m12(), m13 = inTransform.m13();
  const double m22 = inTransform.m22(), m31 = inTransform.m31(), m32 = inTransform.m32();
  const double m33 = inTransform.m33();
  const int width = inImage.width(), height = inImage.height();
  // The image's left and right edges, which stay upright.
  const double leftEdge = m31 / m33, rightEdge = (m11 * width + m31) / (m13 * width + m33);
  const double left = std::min(leftEdge, rightEdge), right = std::max(leftEdge, rightEdge);
  const int firstColumn = std::max(0, static_cast<int>(std::floor(left)));
  const int endColumn = std::min(ioTarget.width(), static_cast<int>(std::ceil(right)));

  const auto* source = reinterpret_cast<const uint32_t*>(inImage.constBits());
  const qsizetype sourceStride = inImage.bytesPerLine() / 4;
  auto* target = reinterpret_cast<uint32_t*>(ioTarget.bits());
  const qsizetype targetStride = ioTarget.bytesPerLine() / 4;

  // What each column of the target shows, worked out once; the rows are then drawn in order.
  struct Column {
    int column0, column1;         // the two image columns sampled
    uint32_t xWeight;             // and the second one's weight
    int64_t v, vStep;             // the image row sampled at row 0 and per row, in 1/65536 of a row
    double upper, lower, across;  // where the image's top and bottom stand, and the share across
    int firstRow, endRow, firstWhole, endWhole;
    uint32_t wholeCoverage;
  };
  std::vector<Column> columns;
  columns.reserve(static_cast<size_t>(std::max(0, endColumn - firstColumn)));
  int firstRow = ioTarget.height(), endRow = 0;
  for (int x = firstColumn; x < endColumn; ++x) {
    const double centre = x + 0.5;
    // The image column seen at the centre of this one, its depth, and where its ends stand.
    const double u = (m31 - centre * m33) / (centre * m13 - m11);
    const double depth = m13 * u + m33;
    Column c{};  // covering no row where the column lies outside the image's reach
    if (depth > 0) {
      const double top = (m12 * u + m32) / depth, bottom = (m12 * u + m22 * height + m32) / depth;
      c.upper = std::min(top, bottom);
      c.lower = std::max(top, bottom);
      c.across = Overlap(x, left, right);
      c.wholeCoverage = Share(c.across);
      c.firstRow = std::max(0, static_cast<int>(std::floor(c.upper)));
      c.endRow = std::min(ioTarget.height(), static_cast<int>(std::ceil(c.lower)));
      // Only the rows the top and the bottom edge cross are partly covered.
      c.firstWhole = static_cast<int>(std::ceil(c.upper));
      c.endWhole = static_cast<int>(std::floor(c.lower));
      // v grows evenly down the column: v = (y * depth - m12 * u - m32) / m22, sampled at the
      // centre of each row.
      const double vPerRow = depth / m22, vAtZero = -(m12 * u + m32) / m22 + 0.5 * vPerRow - 0.5;
      c.v = static_cast<int64_t>(std::floor(vAtZero * 65536));
      c.vStep = static_cast<int64_t>(std::llround(vPerRow * 65536));
      const double sx = u - 0.5;
      const int column = static_cast<int>(std::floor(sx));
      c.xWeight = Share(sx - column);
      c.column0 = std::clamp(column, 0, width - 1);
      c.column1 = std::clamp(column + 1, 0, width - 1);
      firstRow = std::min(firstRow, c.firstRow);
      endRow = std::max(endRow, c.endRow);
    }
    columns.push_back(c);
  }

  for (int y = firstRow; y < endRow; ++y) {
    uint32_t* out = target + y * targetStride + firstColumn;
    for (const Column& c : columns) {
      uint32_t* pixel = out++;
      if (y < c.firstRow || y >= c.endRow) continue;
      const uint32_t coverage =
          y >= c.firstWhole && y < c.endWhole ? c.wholeCoverage : Share(c.across * Overlap(y, c.upper, c.lower));
      if (coverage == 0) continue;
      const int64_t v = c.v + y * c.vStep;
      const int row = static_cast<int>(v >> 16);
      const uint32_t yWeight = static_cast<uint32_t>((v >> 8) & 0xff);
      const uint32_t* row0 = source + std::clamp(row, 0, height - 1) * sourceStride;
      const uint32_t* row1 = source + std::clamp(row + 1, 0, height - 1) * sourceStride;
      const uint32_t topLeft = row0[c.column0], topRight = row0[c.column1];
      const uint32_t bottomLeft = row1[c.column0], bottomRight = row1[c.column1];
      if ((topLeft | topRight | bottomLeft | bottomRight) == 0) continue;  // clear stays clear
      uint64_t sample = Blend(Blend(Spread(topLeft), Spread(topRight), c.xWeight),
                              Blend(Spread(bottomLeft), Spread(bottomRight), c.xWeight), yWeight);
      if (coverage < 256) sample = ((sample * coverage) >> 8) & kChannels;
      *pixel = Gather(sample);
    }
  }
}

}  // namespace qvviews
