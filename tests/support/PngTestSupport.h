// Images as the clipboard carries them, for tests: the PNG bytes of a plain image.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>

// A width × height image of one colour, as PNG bytes.
inline QByteArray PngOfColour(int inWidth, int inHeight, const QColor& inColour) {
  QImage image(inWidth, inHeight, QImage::Format_RGB32);
  image.fill(inColour);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return png;
}
