// The one conversion between the HUDs' bottom-left geometry and X root and widget coordinates.
#include <gtest/gtest.h>

#include "Views/CocoaGeometry.h"

namespace {

using qvviews::CocoaRectFromRoot;
using qvviews::CocoaRectFromWidget;
using qvviews::RootRectFromCocoa;
using qvviews::WidgetRectFromCocoa;

struct ScreenCase {
  const char* what;
  QRect primary;  // in root coordinates
  CGRect cocoa;
  QRectF root;
};

TEST(CocoaGeometryTest, ScreenRectanglesCountFromThePrimaryScreensBottomLeftCorner) {
  const ScreenCase cases[] = {
      {"one screen: the bottom-left corner", {0, 0, 1280, 1024}, CGRectMake(0, 0, 100, 50), {0, 974, 100, 50}},
      {"one screen: a panel in the middle", {0, 0, 1280, 1024}, CGRectMake(440, 387, 400, 250), {440, 387, 400, 250}},
      {"one screen: the top-right corner", {0, 0, 1280, 1024}, CGRectMake(1180, 974, 100, 50), {1180, 0, 100, 50}},
      {"primary on the right of a wider screen", {1920, 0, 1280, 1024}, CGRectMake(10, 10, 200, 100),
       {1930, 914, 200, 100}},
      {"the whole screen left of the primary one", {1920, 0, 1280, 1024}, CGRectMake(-1920, -56, 1920, 1080),
       {0, 0, 1920, 1080}},
      {"primary lower than a taller screen beside it", {1920, 280, 1280, 800}, CGRectMake(0, 0, 1280, 800),
       {1920, 280, 1280, 800}},
      {"on the taller screen, above the primary's top", {1920, 280, 1280, 800}, CGRectMake(-1920, 900, 100, 100),
       {0, 80, 100, 100}},
  };
  for (const ScreenCase& c : cases) {
    EXPECT_EQ(RootRectFromCocoa(c.cocoa, c.primary), c.root) << c.what;
    const CGRect back = CocoaRectFromRoot(c.root, c.primary);
    EXPECT_EQ(back.origin.x, c.cocoa.origin.x) << c.what;
    EXPECT_EQ(back.origin.y, c.cocoa.origin.y) << c.what;
    EXPECT_EQ(back.size.width, c.cocoa.size.width) << c.what;
    EXPECT_EQ(back.size.height, c.cocoa.size.height) << c.what;
  }
}

TEST(CocoaGeometryTest, ViewRectanglesAreMirroredAcrossTheirBounds) {
  struct Case {
    const char* what;
    QRectF bounds;
    CGRect cocoa;
    QRectF widget;
  };
  const Case cases[] = {
      {"a strip along the bottom", {0, 0, 300, 200}, CGRectMake(0, 2, 300, 16), {0, 182, 300, 16}},
      {"a strip near the top", {0, 0, 300, 200}, CGRectMake(0, 181, 300, 16), {0, 3, 300, 16}},
      {"bounds that do not start at the origin", {10, 20, 300, 200}, CGRectMake(10, 20, 50, 10), {10, 210, 50, 10}},
      {"an icon-array row's first cell", {0, 0, 416, 102}, CGRectMake(28, 28, 72, 72), {28, 2, 72, 72}},
      // A point is the rectangle of no size at it.
      {"a point on the top edge", {0, 0, 10, 100}, CGRectMake(5, 100, 0, 0), {5, 0, 0, 0}},
      {"a point a quarter up", {0, 0, 10, 100}, CGRectMake(5, 25, 0, 0), {5, 75, 0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WidgetRectFromCocoa(c.cocoa, c.bounds), c.widget) << c.what;
    const CGRect back = CocoaRectFromWidget(c.widget, c.bounds);
    EXPECT_EQ(back.origin.x, c.cocoa.origin.x) << c.what;
    EXPECT_EQ(back.origin.y, c.cocoa.origin.y) << c.what;
    EXPECT_EQ(back.size.width, c.cocoa.size.width) << c.what;
    EXPECT_EQ(back.size.height, c.cocoa.size.height) << c.what;
  }
}

}  // namespace
