// The HUD's colours derived from its base colour, the context bracket, the text strips and the
// name capsule's truncation and placement.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <string>
#include <vector>

#include "CFMethods/XAssert.h"
#include "Views/CocoaGeometry.h"
#include "Views/HUDDrawing.h"

namespace {

std::vector<std::string> gAssertions;
void RecordAssertion(const char* inCondition, const char*, int, int) { gAssertions.emplace_back(inCondition); }

class HUDDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mPreviousReporter = XSetAssertionReporter(RecordAssertion);
    gAssertions.clear();
  }
  void TearDown() override { XSetAssertionReporter(mPreviousReporter); }

  // Hue in degrees (-1 for none), saturation, value, alpha.
  struct HSVA {
    double h, s, v, a;
  };
  static void ExpectColour(const QColor& inColour, HSVA inExpected, const std::string& inWhat) {
    const QColor c = inColour.toHsv();
    if (inExpected.h >= 0 && inExpected.s > 0) {
      EXPECT_NEAR(c.hsvHueF() * 360, inExpected.h, 0.5) << inWhat;
    }
    EXPECT_NEAR(c.hsvSaturationF(), inExpected.s, 0.005) << inWhat;
    EXPECT_NEAR(c.valueF(), inExpected.v, 0.005) << inWhat;
    EXPECT_NEAR(c.alphaF(), inExpected.a, 0.005) << inWhat;
  }

  XAssertionReporter mPreviousReporter = nullptr;
};

TEST_F(HUDDrawingTest, ColoursDeriveFromTheBaseColour) {
  struct Case {
    const char* what;
    QColor base;
    HSVA background, blackShadow, whiteShadow, selected, selectedDown;
  };
  const Case cases[] = {
      {"the default: black at half alpha", QColor(), {-1, 0, 0, 0.5}, {-1, 0, 0.05, 1}, {-1, 0, 0.85, 1},
       {-1, 0, 0, 0.75}, {-1, 0, 0, 0.75}},
      {"a blue", QColor::fromHsvF(210 / 360.0, 0.6, 0.8, 0.7), {210, 0.6, 0.8, 0.7}, {210, 0.6, 0.05, 1},
       {210, 0.2, 0.85, 1}, {210, 0.6, 0.4, 0.75}, {210, 0.6, 0.2, 0.75}},
      {"an opaque red", QColor::fromRgbF(1, 0, 0, 1), {0, 1, 1, 1}, {0, 1, 0.05, 1}, {0, 1 / 3.0, 0.85, 1},
       {0, 1, 0.5, 0.75}, {0, 1, 0.25, 0.75}},
      {"a grey given in another colour model", QColor::fromCmykF(0, 0, 0, 0.5, 0.9), {-1, 0, 0.5, 0.9},
       {-1, 0, 0.05, 1}, {-1, 0, 0.85, 1}, {-1, 0, 0.25, 0.75}, {-1, 0, 0.125, 0.75}},
  };
  QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  for (const Case& c : cases) {
    HUDDrawing drawing = c.base.isValid() ? HUDDrawing(c.base) : HUDDrawing();
    drawing.SaveContext(painter);
    ExpectColour(drawing.BackgroundColor(), c.background, std::string(c.what) + ": background");
    ExpectColour(drawing.BlackShadowColor(), c.blackShadow, std::string(c.what) + ": black shadow");
    ExpectColour(drawing.WhiteShadowColor(), c.whiteShadow, std::string(c.what) + ": white shadow");
    ExpectColour(drawing.SelectedBackgroundColorDown(false), c.selected, std::string(c.what) + ": selected");
    ExpectColour(drawing.SelectedBackgroundColorDown(true), c.selectedDown, std::string(c.what) + ": pressed");
    EXPECT_EQ(drawing.SelectedOutlineColorDown(false), QColor::fromRgbF(1, 1, 1, 0.8)) << c.what;
    EXPECT_EQ(drawing.SelectedOutlineColorDown(true), QColor::fromRgbF(0.7, 0.7, 0.7, 0.8)) << c.what;
    drawing.RestoreContext(painter);
  }
  EXPECT_TRUE(gAssertions.empty());
}

TEST_F(HUDDrawingTest, TheBracketPaintsInCopyModeOnlyFromItsOutermostLevel) {
  QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  HUDDrawing drawing;
  drawing.SaveContext(painter);
  EXPECT_EQ(painter.compositionMode(), QPainter::CompositionMode_Source);
  painter.setCompositionMode(QPainter::CompositionMode_Plus);
  drawing.SaveContext(painter);
  EXPECT_EQ(painter.compositionMode(), QPainter::CompositionMode_Plus);
  EXPECT_EQ(drawing.SavedContextDepth(), 2);
  drawing.RestoreContext(painter);
  drawing.RestoreContext(painter);
  EXPECT_EQ(drawing.SavedContextDepth(), 0);
  EXPECT_EQ(painter.compositionMode(), QPainter::CompositionMode_SourceOver);
  EXPECT_TRUE(gAssertions.empty());

  // Unbalanced, and colours of the bracket asked outside it: reported, and still answered.
  painter.setCompositionMode(QPainter::CompositionMode_Multiply);
  drawing.RestoreContext(painter);
  EXPECT_EQ(drawing.SavedContextDepth(), 0);
  EXPECT_EQ(painter.compositionMode(), QPainter::CompositionMode_Multiply);
  EXPECT_EQ(drawing.BackgroundColor(), QColor::fromRgbF(0, 0, 0, 0.5));
  EXPECT_EQ(gAssertions, (std::vector<std::string>{"mContextSaved > 0", "mContextSaved"}));
}

TEST_F(HUDDrawingTest, TextStripsSitAtTheEdgesOfTheirBounds) {
  const QRectF bounds(0, 0, 300, 200);
  const CGRect cocoa = qvviews::CocoaRectFromWidget(bounds, bounds);
  EXPECT_EQ(qvviews::WidgetRectFromCocoa(HUDDrawing::HUDTitleRect(cocoa), bounds), QRectF(0, 3, 300, 16));
  EXPECT_EQ(qvviews::WidgetRectFromCocoa(HUDDrawing::HUDFooterRect(cocoa), bounds), QRectF(0, 182, 300, 16));
  EXPECT_EQ(qvviews::WidgetRectFromCocoa(HUDDrawing::HUDButtonTextRect(cocoa), bounds), QRectF(0, 1, 300, 18));

  HUDDrawing drawing;
  EXPECT_EQ(drawing.HUDTitleStyle().font.pointSizeF(), 11);
  EXPECT_EQ(drawing.HUDButtonTextStyle(Qt::AlignRight).font.pointSizeF(), 13);
  EXPECT_EQ(drawing.HUDButtonTextStyle(Qt::AlignRight).alignment, Qt::AlignRight);
  EXPECT_EQ(drawing.ProgramSwitcherNameStyle().font.pointSizeF(), 14);
  EXPECT_TRUE(drawing.ProgramSwitcherNameStyle().font.bold());
  const QString name = "Text Editor";
  EXPECT_DOUBLE_EQ(drawing.GetProgramSwitcherNameWidth(name),
                   QFontMetricsF(drawing.ProgramSwitcherNameStyle().font).horizontalAdvance(name) + 24);
}

TEST_F(HUDDrawingTest, NameCapsulesArePlacedInTheirBandAndShortenedToFit) {
  HUDDrawing drawing;
  const QFontMetricsF metrics(drawing.ProgramSwitcherNameStyle().font);
  const QString name = "Text Editor";
  const double w = metrics.horizontalAdvance(name);
  const double ellipsis = metrics.horizontalAdvance(QString(QChar(0x2026)));
  struct Case {
    const char* what;
    double left, mid, right;
    double x;
  };
  const Case placed[] = {
      {"centred on mid", 0, 200, 400, 200 - w / 2 - 12},
      {"pinned to the right end", 0, 390, 400, 400 - (w + 24)},
      {"pinned to the left end", 100, 105, 400, 100},
      {"mid at the left end pins it there", 50, 50, 400, 50},
      {"a band just as wide", 10, 0, 10 + w + 24, 10},
  };
  for (const Case& c : placed) {
    const HUDDrawing::NameCapsule capsule = drawing.LayOutProgramSwitcherName(name, c.left, c.mid, c.right);
    EXPECT_DOUBLE_EQ(capsule.x, c.x) << c.what;
    EXPECT_DOUBLE_EQ(capsule.width, w + 24) << c.what;
    EXPECT_EQ(capsule.shownText, name) << c.what;
  }

  // Too narrow: the name loses trailing characters until it fits with "…", and the capsule,
  // as wide as the whole name, is centred on the band.
  const double right = 24 + w / 2;
  const HUDDrawing::NameCapsule shortened = drawing.LayOutProgramSwitcherName(name, 0, 0, right);
  ASSERT_TRUE(shortened.shownText.endsWith(QChar(0x2026)));
  const QString kept = shortened.shownText.chopped(1);
  EXPECT_TRUE(name.startsWith(kept));
  EXPECT_FALSE(kept.isEmpty());
  EXPECT_LE(metrics.horizontalAdvance(shortened.shownText), right - 24);
  EXPECT_GT(metrics.horizontalAdvance(name.left(kept.size() + 1) + QChar(0x2026)), right - 24);
  EXPECT_DOUBLE_EQ(shortened.width, w + 24);
  EXPECT_DOUBLE_EQ(shortened.x, right / 2 - (w + 24) / 2);

  // Narrower than the margins and an ellipsis: the ellipsis alone.
  const double tiny = 24 + ellipsis / 2;
  const HUDDrawing::NameCapsule alone = drawing.LayOutProgramSwitcherName(name, 0, 0, tiny);
  EXPECT_EQ(alone.shownText, QString(QChar(0x2026)));
  EXPECT_DOUBLE_EQ(alone.x, tiny / 2 - (w + 24) / 2);
}

TEST_F(HUDDrawingTest, ASelectedCapsuleReplacesWhatLiesBelowIt) {
  // A capsule drawn onto white: its fill is the selected colour itself, not blended with the white.
  for (bool down : {false, true}) {
    QImage image(300, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    HUDDrawing drawing(QColor::fromRgbF(0.2, 0.4, 0.8, 0.6));
    QPainter painter(&image);
    drawing.DrawProgramSwitcherName(painter, QRectF(image.rect()), "Files", 0, 150, 300, 20, true, down);
    drawing.SaveContext(painter);
    const QColor expected = drawing.SelectedBackgroundColorDown(down);
    drawing.RestoreContext(painter);
    painter.end();
    const HUDDrawing::NameCapsule capsule = drawing.LayOutProgramSwitcherName("Files", 0, 150, 300);
    // Inside the capsule, left of the text, at its middle height (widget y = 60 - 20 - 9).
    const QColor pixel = image.pixelColor(int(capsule.x + 6), 31);
    EXPECT_NEAR(pixel.alphaF(), expected.alphaF(), 0.01) << down;
    EXPECT_NEAR(pixel.redF(), expected.redF(), 0.01) << down;
    EXPECT_NEAR(pixel.blueF(), expected.blueF(), 0.01) << down;
    // Outside it, the white stays.
    EXPECT_EQ(image.pixelColor(int(capsule.x) - 3, 31), QColor(Qt::white)) << down;
    EXPECT_EQ(drawing.SavedContextDepth(), 0);
  }
}

}  // namespace
