// The cover flow: the selection stops at both ends, a long row draws and caches only the tiles
// near the selection, the row glides on the run loop's clock, and the mouse selects, asks for
// the menu and activates; tiles at the sides are turned once and only moved afterwards.
#include <gmock/gmock.h>

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <cctype>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "Views/CoverFlowContent.h"
#include "Views/CoverFlowView.h"
#include "IconArrayFixtures.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class NumberedContent : public CoverFlowContent {
 public:
  explicit NumberedContent(int inCount) {
    for (int i = 0; i < inCount; ++i) images.push_back(NumberedIcon(i));
  }
  int CoverFlowCount() override { return static_cast<int>(images.size()); }
  QIcon CoverFlowImageAtIndex(int inIndex) override {
    asked.push_back(inIndex);
    return images.at(inIndex);
  }
  QString CoverFlowNameAtIndex(int inIndex) override { return QString("Application %1").arg(inIndex); }
  HUDDrawing& drawing() override { return look; }

  std::vector<QIcon> images;
  RecordingDrawing look;
  std::vector<int> asked;
};

class CoverFlowTest : public ::testing::Test {
 protected:
  explicit CoverFlowTest(int inCount = 300) : mContent(inCount) {
    mView.setItemSize(QSizeF(128, 128));
    mView.resize(800, static_cast<int>(std::ceil(mView.requiredHeightForItemHeight(128))));
    mView.setContent(&mContent);
    mView.SetSelectionChangedAction([this] { mChanges.push_back(mView.selectionIndex()); });
    mView.SetActivationAction([this] { ++mActivations; });
    mView.SetContextualMenuAction([this](const QMouseEvent& inPress) { mMenus.push_back(inPress.position().toPoint()); });
  }
  void Settle() { mClock.Advance(2); }
  void Key(int inKey) {
    QKeyEvent key(QEvent::KeyPress, inKey, Qt::NoModifier);
    QCoreApplication::sendEvent(&mView, &key);
  }
  // The middle of the tile that stands at the centre, and of the first one to its right.
  QPointF Centre() const { return QPointF(400, CoverFlowLayout::kTopMargin + 64); }
  QPointF FirstRight() const { return QPointF(400 + CoverFlowLayout::kCentreGap * 128, CoverFlowLayout::kTopMargin + 64); }

  qvcf::ManualRunLoopClock mClock;
  NumberedContent mContent;
  CoverFlowView mView;
  std::vector<int> mChanges;
  int mActivations = 0;
  std::vector<QPoint> mMenus;
};

TEST_F(CoverFlowTest, TheSelectionStopsAtBothEnds) {
  mView.setSelectionIndex(-1);
  mView.setSelectionIndex(300);
  EXPECT_EQ(mView.selectionIndex(), 0);
  Key(Qt::Key_Left);
  Wheel(&mView, {0, 120});
  EXPECT_EQ(mView.selectionIndex(), 0);
  mView.setSelectionIndex(299);
  Key(Qt::Key_Right);
  Wheel(&mView, {0, -120});
  EXPECT_EQ(mView.selectionIndex(), 299);
  EXPECT_THAT(mChanges, IsEmpty());  // nothing changed, nothing reported
  Key(Qt::Key_Left);
  Wheel(&mView, {0, -120});
  EXPECT_THAT(mChanges, ElementsAre(298, 299));
  // A shorter content keeps the selection inside it.
  mContent.images.resize(10);
  mView.ReloadContent();
  EXPECT_EQ(mView.selectionIndex(), 9);
}

TEST_F(CoverFlowTest, ALongRowDrawsOnlyTheNeighbourhoodOfTheSelectionAndCoversTheWidth) {
  for (int selection : {0, 150, 299}) {
    mView.setSelectionIndex(selection);
    Settle();
    const CoverFlowLayout layout = mView.Layout();
    const int first = layout.FirstVisible();
    const int last = layout.LastVisible();
    EXPECT_LE(first, selection);
    EXPECT_GE(last, selection);
    EXPECT_GE(first, 0);
    EXPECT_LE(last, 299);
    EXPECT_DOUBLE_EQ(layout.TileSide(), 128);
    EXPECT_LE(last - first + 1, 40) << "at " << selection;
    // Nothing that could be seen is left out: the outermost tiles drawn reach past the edges,
    // unless the row ends first.
    const std::vector<CoverFlowTile> tiles = layout.TilesInDrawingOrder();
    const QRectF tile(0, 0, layout.TileSide(), layout.TileSide());
    for (const CoverFlowTile& drawn : tiles) {
      const QRectF onScreen = drawn.transform.map(QPolygonF(tile)).boundingRect();
      if (drawn.index == first && first > 0) {
        EXPECT_LE(onScreen.left(), 0) << "at " << selection;
      }
      if (drawn.index == last && last < 299) {
        EXPECT_GE(onScreen.right(), 800) << "at " << selection;
      }
    }
    // The selected tile is drawn last, facing the viewer in the middle.
    EXPECT_EQ(tiles.back().index, selection);
    const QPointF middle = tiles.back().transform.map(QPointF(64, 64));
    EXPECT_NEAR(middle.x(), 400, 1e-6);
    EXPECT_NEAR(middle.y(), CoverFlowLayout::kTopMargin + 64, 1e-6);
  }
}

TEST_F(CoverFlowTest, PaintingALongRowScalesOnlyTheTilesInViewAndOnlyOnce) {
  mView.setSelectionIndex(150);
  Settle();
  mView.grab();
  const CoverFlowLayout layout = mView.Layout();
  const int visible = layout.LastVisible() - layout.FirstVisible() + 1;
  EXPECT_EQ(mView.Tiles().Size(), visible);
  EXPECT_FALSE(mView.Tiles().Contains(0));
  const size_t asked = mContent.asked.size();
  mView.grab();
  EXPECT_EQ(mContent.asked.size(), 2 * asked);  // the image is asked again, but not scaled again
  EXPECT_EQ(mView.Tiles().Size(), visible);
}

TEST_F(CoverFlowTest, SideTilesAreTurnedOnceAndLookAsIfTurnedInEachFrame) {
  // Midway through a glide too: the side tiles then stand at fractions of a pixel.
  for (const double settle : {2.0, 0.1}) {
    SCOPED_TRACE(settle);
    mView.setSelectionIndex(mView.selectionIndex() + 7);
    mClock.Advance(settle);
    QImage drawn(mView.size(), QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::black);
    mView.render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
    // Every tile turned by its own transform, as the row would draw without the turned images.
    QImage expected(mView.size(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::black);
    {
      QPainter painter(&expected);
      painter.setRenderHint(QPainter::SmoothPixmapTransform);
      painter.setRenderHint(QPainter::Antialiasing);
      const CoverFlowLayout layout = mView.Layout();
      for (const CoverFlowTile& tile : layout.TilesInDrawingOrder()) {
        const QImage image = CoverFlowTileCache::MakeTile(mContent.images.at(tile.index), int(layout.TileSide()));
        painter.setTransform(tile.transform);
        painter.drawImage(QRectF(0, 0, layout.TileSide(), image.height()), image);
      }
    }
    // The labels and the scroll bar lie below the tiles.
    const int tilesBottom = int(mView.Layout().LabelTop());
    int far = 0;
    for (int y = 0; y < tilesBottom; ++y)
      for (int x = 0; x < drawn.width(); ++x) {
        const QRgb a = drawn.pixel(x, y), b = expected.pixel(x, y);
        far += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) > 96;
      }
    // Only edge pixels may differ, by the half pixel a moved image is rounded to.
    EXPECT_LT(far, drawn.width() * tilesBottom / 100);
    const CoverFlowLayout layout = mView.Layout();
    for (const CoverFlowTile& tile : layout.TilesInDrawingOrder())
      EXPECT_EQ(mView.Tiles().ContainsTurned(tile.index, tile.side), tile.side != 0) << tile.index;
  }
}

TEST_F(CoverFlowTest, TheRowGlidesToANewSelectionOnTheClock) {
  mView.setSelectionIndex(10);
  EXPECT_EQ(mView.Position(), 0);
  mClock.Advance(0.1);
  EXPECT_GT(mView.Position(), 0);
  EXPECT_LT(mView.Position(), 10);
  mClock.Advance(1);
  EXPECT_EQ(mView.Position(), 10);
  EXPECT_EQ(mClock.ScheduledTimerCount(), 0u);  // at rest nothing ticks
}

TEST_F(CoverFlowTest, AClickSelectsASideTileAndOnTheSelectedOneAsksForTheMenu) {
  mView.setSelectionIndex(5);
  Settle();
  Press(&mView, FirstRight());
  Release(&mView, FirstRight());
  EXPECT_THAT(mChanges, ElementsAre(6));
  Settle();
  Press(&mView, Centre());
  Release(&mView, Centre());
  EXPECT_THAT(mMenus, IsEmpty());  // it may still become a double click
  mClock.Advance(QApplication::doubleClickInterval() / 1000.0 + 0.01);
  EXPECT_THAT(mMenus, ElementsAre(Centre().toPoint()));
  EXPECT_EQ(mActivations, 0);
}

TEST_F(CoverFlowTest, ADoubleClickOrReturnActivatesWithoutTheMenu) {
  Press(&mView, Centre());
  Release(&mView, Centre());
  SendMouse(&mView, QEvent::MouseButtonDblClick, Centre(), Qt::LeftButton);
  mClock.Advance(2);
  EXPECT_EQ(mActivations, 1);
  EXPECT_THAT(mMenus, IsEmpty());
  Key(Qt::Key_Return);
  EXPECT_EQ(mActivations, 2);
}

TEST_F(CoverFlowTest, TheOwnerSeesEveryKeyFirst) {
  std::vector<int> seen;
  mView.SetKeyEquivalentAction([&](QKeyEvent* inKey) {
    seen.push_back(inKey->key());
    return inKey->key() == Qt::Key_Right || inKey->key() == Qt::Key_Tab;
  });
  Key(Qt::Key_Tab);
  Key(Qt::Key_Right);  // taken by the owner: the view does not move
  Key(Qt::Key_Return);
  EXPECT_THAT(seen, ElementsAre(Qt::Key_Tab, Qt::Key_Right, Qt::Key_Return));
  EXPECT_EQ(mView.selectionIndex(), 0);
  EXPECT_EQ(mActivations, 1);
}

// The scroll bar under a row of some length, the selection somewhere in it.
struct ScrollbarCase {
  const char* what;
  int count;
  int selection;
  double press;      // where the press falls, a share of the track from its left end
  double dragTo;     // where the pointer is released, in view coordinates; NAN for no drag
  int expected;
  std::vector<int> reported;
};

void PrintTo(const ScrollbarCase& inCase, std::ostream* inStream) { *inStream << inCase.what; }

class CoverFlowScrollbarTest : public ::testing::TestWithParam<ScrollbarCase> {};

TEST_P(CoverFlowScrollbarTest, ATrackPressMovesTheKnobUnderThePointerAndTheKnobSelectsAsItIsDragged) {
  const ScrollbarCase& c = GetParam();
  qvcf::ManualRunLoopClock clock;
  NumberedContent content(c.count);
  CoverFlowView view;
  view.setItemSize(QSizeF(128, 128));
  view.resize(800, static_cast<int>(std::ceil(view.requiredHeightForItemHeight(128))));
  view.setContent(&content);
  view.JumpToIndex(c.selection);
  std::vector<int> reported;
  view.SetSelectionChangedAction([&] { reported.push_back(view.selectionIndex()); });
  int activations = 0;
  view.SetActivationAction([&] { ++activations; });
  const QRectF track = view.Scrollbar().Track();
  const QPointF press(track.left() + c.press * track.width(), track.center().y());
  Press(&view, press);
  if (!std::isnan(c.dragTo)) {
    // Through the middle of the way, then to the end: each item passed is reported once.
    Drag(&view, QPointF((press.x() + c.dragTo) / 2, press.y() + 30));
    Drag(&view, QPointF(c.dragTo, press.y() + 30));
  }
  Release(&view, QPointF(std::isnan(c.dragTo) ? press.x() : c.dragTo, press.y()));
  Drag(&view, QPointF(track.left(), press.y()));  // released: the knob stays
  EXPECT_EQ(view.selectionIndex(), c.expected);
  EXPECT_EQ(reported, c.reported);
  // A quick second click is a press too, never an activation or the menu.
  SendMouse(&view, QEvent::MouseButtonDblClick, press, Qt::LeftButton);
  Release(&view, press);
  clock.Advance(2);
  EXPECT_EQ(activations, 0);
  // The knob stands where the selection stands: at the ends for the first and the last item.
  const QRectF knob = view.Scrollbar().Knob();
  EXPECT_GE(knob.width(), CoverFlowScrollbar::kMinimumKnobWidth);
  EXPECT_NEAR(knob.width(), std::max(CoverFlowScrollbar::kMinimumKnobWidth, track.width() / c.count), 1e-9);
  const double travel = track.width() - knob.width();
  EXPECT_NEAR(knob.left(), track.left() + (c.count == 1 ? 0 : travel * view.selectionIndex() / (c.count - 1)), 1e-9);
}

// The track of an 800-point view runs from 133 to 667; three items give a knob of 178 points, whose
// left edge travels 356 points, 178 for each item.
INSTANTIATE_TEST_SUITE_P(
    Cases, CoverFlowScrollbarTest,
    ::testing::Values(
        ScrollbarCase{"the left end selects the first", 300, 150, 0.0, NAN, 0, {0}},
        ScrollbarCase{"the right end selects the last", 300, 150, 0.999, NAN, 299, {299}},
        ScrollbarCase{"the middle selects the middle", 300, 0, 0.5, NAN, 150, {150}},
        ScrollbarCase{"a press on the knob keeps the selection", 3, 1, 0.5, NAN, 1, {}},
        ScrollbarCase{"off the knob it jumps there and follows the pointer", 3, 0, 0.75, 133, 0, {2, 1, 0}},
        // Taken near its right end, the knob keeps the hold: 200 points further is one item.
        ScrollbarCase{"the knob keeps where it was taken", 3, 0, 0.3, 133 + 0.3 * 534 + 200, 1, {1}},
        ScrollbarCase{"dragged past the end it stops at the last", 3, 0, 0.1, 2000, 2, {2}},
        // Halfway the knob's left edge is at 262 of the track's 510 points of travel: item 76.
        ScrollbarCase{"dragged past the start it stops at the first", 300, 299, 0.99, -100, 0, {76, 0}},
        ScrollbarCase{"a single item fills the track and stays", 1, 0, 0.2, 700, 0, {}}),
    [](const ::testing::TestParamInfo<ScrollbarCase>& inInfo) {
      std::string name = inInfo.param.what;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST_F(CoverFlowTest, AHiddenScrollBarTakesNoClicks) {
  const QRectF track = mView.Scrollbar().Track();
  mView.setShowsScrollbar(false);
  Press(&mView, track.topRight() + QPointF(-2, 8));
  Release(&mView, track.topRight() + QPointF(-2, 8));
  EXPECT_EQ(mView.selectionIndex(), 0);
  EXPECT_THAT(mChanges, IsEmpty());
}

TEST_F(CoverFlowTest, RequiredHeightCountsTheChromeShown) {
  const double tiles = 256 * (1 + CoverFlowLayout::kReflection) + CoverFlowLayout::kTopMargin;
  EXPECT_DOUBLE_EQ(mView.requiredHeightForItemHeight(256),
                   tiles + CoverFlowLayout::kLabelHeight + CoverFlowLayout::kScrollbarArea);
  mView.setShowsLabels(false);
  mView.setShowsScrollbar(false);
  EXPECT_DOUBLE_EQ(mView.requiredHeightForItemHeight(256), tiles);
}

TEST_F(CoverFlowTest, DrawsTheSelectedTileWithItsReflectionAndNeighboursOnBothSides) {
  mView.setSelectionIndex(150);
  Settle();
  QWidget ground;
  ground.setAutoFillBackground(true);
  QPalette palette;
  palette.setColor(QPalette::Window, QColor(20, 20, 20));
  ground.setPalette(palette);
  ground.resize(mView.size());
  mView.setParent(&ground);
  const QImage image = SaveScreenshot(&ground, "cover-flow");
  mView.setParent(nullptr);
  const QRgb ground_ = QColor(20, 20, 20).rgb();
  const int tileTop = static_cast<int>(CoverFlowLayout::kTopMargin);
  EXPECT_NE(image.pixel(400, tileTop + 64), ground_);        // the selected tile
  EXPECT_NE(image.pixel(400, tileTop + 128 + 10), ground_);  // its reflection
  EXPECT_NE(image.pixel(150, tileTop + 64), ground_);        // tiles to the left
  EXPECT_NE(image.pixel(650, tileTop + 64), ground_);        // and to the right
  // The reflection is fainter than the tile above it.
  EXPECT_LT(qGray(image.pixel(400, tileTop + 128 + 10)), qGray(image.pixel(400, tileTop + 118)));
  // The middle tile's name in the HUD's name style, centred in the label band, 8 points in.
  ASSERT_EQ(mContent.look.names.size(), 1u);
  const DrawnName& label = mContent.look.names[0];
  EXPECT_EQ(label.name, "Application 150");
  EXPECT_DOUBLE_EQ(label.left, 8);
  EXPECT_DOUBLE_EQ(label.mid, 400);
  EXPECT_DOUBLE_EQ(label.right, 792);
  const double labelTop = mView.Layout().LabelTop();
  EXPECT_NEAR(label.bottom, mView.height() - labelTop - (CoverFlowLayout::kLabelHeight + 18) / 2, 1e-9);
  EXPECT_FALSE(label.selected);
}

}  // namespace
