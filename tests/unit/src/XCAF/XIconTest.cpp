#include <QImage>
#include <QPainter>
#include <string>

#include "Carbon/OSTypes.h"
#include "XCAF/XIcon.h"
#include "support/XFileTestSupport.h"

namespace {

QIcon Solid(const QColor& inColour, int inSide = 128) {
  QImage image(inSide, inSide, QImage::Format_ARGB32);
  image.fill(inColour);
  return QIcon(QPixmap::fromImage(image));
}

QImage Drawn(XIcon inIcon, int inSide = 128) { return inIcon.GetImage().pixmap(inSide, inSide).toImage(); }

// Whether two icons draw the same pixels.
bool SameImage(XIcon inOne, XIcon inOther) { return Drawn(inOne, 32) == Drawn(inOther, 32) && !Drawn(inOne, 32).isNull(); }

using XIconTest = XIconTestBase;

TEST_F(XIconTest, UndeclaredSignatureShowsTheGenericDocument) {
  XIcon unknown(MakeOSType("zzzz"), MakeOSType("yyyy"));
  EXPECT_TRUE(unknown.Defined());
  EXPECT_EQ(Assertions("err == 0 "), std::vector<std::string>{"err == 0 |-1"});
  const XIcon document(kSystemIconsCreator, MakeOSType("docu"));
  EXPECT_TRUE(SameImage(unknown, document));
  EXPECT_EQ(Assertions("err == 0 ").size(), 1u) << "the generic document is never taken for the placeholder";
  EXPECT_TRUE(Assertions("mIconRef").empty());
}

TEST_F(XIconTest, KindsAndFilesFallBackToTheGenericIconOfTheirKind) {
  WriteTextFile(mRoot + "/plain.desktop", "[Desktop Entry]\nType=Application\nName=Plain\n");
  const XIcon application{XIconSignature(kGenericIconApplication)};
  const XIcon document{XIconSignature(kGenericIconDocument)};
  EXPECT_TRUE(SameImage(XIcon(RefOf(mRoot + "/plain.desktop"), kGenericIconApplication), application));
  EXPECT_TRUE(SameImage(XIcon(MakeOSType("sprf"), 0, CFSTR("prefpane"), kGenericIconDocument), document));
  EXPECT_FALSE(XIcon(MakeOSType("sprf"), 0, CFSTR("prefpane"), kGenericIconNone).Defined());
  EXPECT_TRUE(Assertions("err == 0 ").empty()) << "these fall back without an assertion";
}

TEST_F(XIconTest, CompositeDrawsAHalfSizeBadgeAtTheLowerRight) {
  const XIcon composite(XIcon(Solid(Qt::red)), XIcon(Solid(Qt::blue)));
  const QImage image = Drawn(composite);
  ASSERT_EQ(image.size(), QSize(128, 128));
  // The badge covers x 58.88 to 122.88 and, from the bottom, 5.12 to 69.12: from the top
  // of the image, 58.88 to 122.88.
  const struct {
    int x, y;
    QColor colour;
  } samples[] = {
      {60, 60, Qt::blue},  {121, 121, Qt::blue}, {90, 90, Qt::blue}, {57, 90, Qt::red},
      {124, 90, Qt::red},  {90, 57, Qt::red},    {90, 124, Qt::red}, {10, 10, Qt::red},
  };
  for (const auto& s : samples) EXPECT_EQ(image.pixelColor(s.x, s.y), s.colour) << s.x << "," << s.y;
}

TEST_F(XIconTest, CompositeOfAnUndefinedIconIsAsserted) {
  const XIcon composite{XIcon(), XIcon(Solid(Qt::blue))};
  EXPECT_EQ(Assertions("backgroundIcon.Defined()").size(), 1u);
  EXPECT_TRUE(composite.Defined());
}

TEST_F(XIconTest, DimmedCopyWashesOnlyTheOpaqueParts) {
  QImage half(128, 128, QImage::Format_ARGB32);
  half.fill(Qt::transparent);
  QPainter(&half).fillRect(0, 0, 64, 128, Qt::red);
  const QImage image = Drawn(XIcon::DimmedCopy(XIcon(QIcon(QPixmap::fromImage(half)))));
  const QColor washed = image.pixelColor(32, 64);
  EXPECT_EQ(washed.alpha(), 255);
  EXPECT_NEAR(washed.red(), 255, 1);
  EXPECT_NEAR(washed.green(), 153, 1);
  EXPECT_NEAR(washed.blue(), 153, 1);
  EXPECT_EQ(image.pixelColor(96, 64).alpha(), 0);
  EXPECT_FALSE(XIcon::DimmedCopy(XIcon()).Defined());
}

TEST_F(XIconTest, CopiesShareAndClearLeavesNothing) {
  XIcon original(Solid(Qt::red));
  XIcon copy(original);
  XIcon assigned;
  assigned = original;
  assigned = assigned;
  EXPECT_TRUE(SameImage(copy, original));
  EXPECT_TRUE(SameImage(assigned, original));
  XIcon system(kSystemIconsCreator, MakeOSType("fldr"));
  assigned = system;
  EXPECT_TRUE(SameImage(assigned, system));

  original.Clear();
  EXPECT_FALSE(original.Defined());
  EXPECT_TRUE(original.GetImage().isNull());
  EXPECT_EQ(Assertions("mIconRef").size(), 1u);
  QImage canvas(8, 8, QImage::Format_ARGB32);
  QPainter painter(&canvas);
  original.Draw(painter, QRectF(0, 0, 8, 8));
  EXPECT_EQ(Assertions("mImage").size(), 1u);
  EXPECT_TRUE(Assertions("AcquireIconRef( mIconRef ) == 0 ").empty());
  EXPECT_TRUE(Assertions("ReleaseIconRef( temp ) == 0 ").empty());
}

TEST_F(XIconTest, DrawFillsTheRectangleSourceOver) {
  QImage canvas(40, 20, QImage::Format_ARGB32);
  canvas.fill(Qt::white);
  {
    QPainter painter(&canvas);
    painter.setOpacity(0.3);  // the icon is drawn fully opaque whatever the painter had
    XIcon(Solid(Qt::blue, 32)).Draw(painter, QRectF(20, 0, 20, 20));
  }
  EXPECT_EQ(canvas.pixelColor(30, 10), QColor(Qt::blue));
  EXPECT_EQ(canvas.pixelColor(10, 10), QColor(Qt::white));
}

}  // namespace
