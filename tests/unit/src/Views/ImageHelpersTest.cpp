// The bitmap an icon is drawn from at a size, the copy into a bitmap of its own, and the colour view.
#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include "Views/BasicColorView.h"
#include "Views/ImageForSize.h"

namespace {

TEST(ImageForSizeTest, TheSmallestBitmapThatCoversTheSizeElseTheLargest) {
  struct Case {
    const char* what;
    QList<QSize> sizes;
    QSize asked;
    qsizetype chosen;
  };
  const Case cases[] = {
      {"between two sizes", {{16, 16}, {32, 32}, {128, 128}}, {20, 20}, 1},
      {"larger than all", {{16, 16}, {32, 32}, {128, 128}}, {256, 256}, 2},
      {"exactly one of them", {{128, 128}, {32, 32}, {16, 16}}, {32, 32}, 1},
      {"too low to cover the height", {{32, 16}, {64, 64}}, {20, 20}, 1},
      {"equal widths: the first", {{32, 32}, {32, 32}, {16, 16}}, {20, 20}, 0},
      {"equal widths, none covers: the first largest", {{16, 16}, {16, 16}}, {20, 20}, 0},
      {"none", {}, {20, 20}, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(ChooseRepresentationForSize(c.sizes, c.asked), c.chosen) << c.what;
}

TEST(ImageForSizeTest, TheChosenBitmapIsShownAtTheAskedSize) {
  QIcon icon;
  const std::pair<int, QColor> bitmaps[] = {{16, Qt::red}, {32, Qt::green}, {128, Qt::blue}};
  for (const auto& [size, colour] : bitmaps) {
    QPixmap pixmap(size, size);
    pixmap.fill(colour);
    icon.addPixmap(pixmap);
  }
  const QPixmap small = ImageForSize(icon, {20, 20});
  EXPECT_EQ(small.size(), QSize(20, 20));
  EXPECT_EQ(small.toImage().pixelColor(10, 10), QColor(Qt::green));
  const QPixmap large = ImageForSize(icon, {256, 256});
  EXPECT_EQ(large.size(), QSize(256, 256));
  EXPECT_EQ(large.toImage().pixelColor(128, 128), QColor(Qt::blue));
  EXPECT_TRUE(ImageForSize(QIcon(), {20, 20}).isNull());
}

TEST(ImageForSizeTest, ACopyKeepsTranslucentPixelsAsTheyAre) {
  QImage source(3, 2, QImage::Format_ARGB32);
  source.fill(QColor(200, 100, 50, 128));
  const QImage copy = ImageRefCopy(QPixmap::fromImage(source));
  EXPECT_EQ(copy.size(), QSize(3, 2));
  EXPECT_EQ(copy.format(), QImage::Format_ARGB32_Premultiplied);
  const QColor pixel = copy.pixelColor(2, 1);
  EXPECT_NEAR(pixel.alpha(), 128, 1);
  EXPECT_NEAR(pixel.red(), 200, 2);
  EXPECT_NEAR(pixel.blue(), 50, 2);
}

TEST(BasicColorViewTest, BlackUntilAColourIsSet) {
  BasicColorView view;
  view.resize(8, 8);
  EXPECT_EQ(view.grab().toImage().pixelColor(4, 4), QColor(Qt::black));
  view.setColor(QColor(10, 200, 30));
  EXPECT_EQ(view.grab().toImage().pixelColor(4, 4), QColor(10, 200, 30));
}

}  // namespace
