#include "Views/CoverFlowView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "CoreFoundation/CallBarrier.h"
#include "Views/CocoaGeometry.h"
#include "Views/CoverFlowContent.h"
#include "Views/HUDDrawing.h"
#include "Views/TurnedImageDrawing.h"

namespace {

constexpr double kFrameInterval = 1.0 / 60;
constexpr int kWheelNotch = 120;

}  // namespace

CoverFlowView::CoverFlowView(QWidget* inParent)
    : QWidget(inParent),
      mGlideTimer([this] { Glide(); }),
      mMenuTimer([this] { OpenMenu(); }) {
  setFocusPolicy(Qt::StrongFocus);
}

CoverFlowView::~CoverFlowView() = default;

void CoverFlowView::setContent(CoverFlowContent* inContent) {
  mContent = inContent;
  ReloadContent();
}

void CoverFlowView::ReloadContent() {
  mCount = mContent ? std::max(0, mContent->CoverFlowCount()) : 0;
  mTiles.Clear();
  mSelection = std::clamp(mSelection, 0, std::max(0, mCount - 1));
  mPosition = std::clamp(mPosition, 0.0, static_cast<double>(std::max(0, mCount - 1)));
  StartGlide();
  update();
}

void CoverFlowView::setSelectionIndex(int inIndex) {
  if (inIndex < 0 || inIndex >= mCount || inIndex == mSelection) return;
  mSelection = inIndex;
  StartGlide();
  update();
}

void CoverFlowView::JumpToIndex(int inIndex) {
  if (inIndex < 0 || inIndex >= mCount) return;
  mGlideTimer.Cancel();
  mSelection = inIndex;
  mPosition = inIndex;
  update();
}

void CoverFlowView::StartGlide() {
  if (mGlideTimer.IsScheduled() || mPosition == mSelection) return;
  mLastGlide = qvcf::RunLoopMonotonicNow();
  mGlideTimer.Schedule(kFrameInterval, kFrameInterval);
}

void CoverFlowView::UserSelects(int inIndex) {
  const int before = mSelection;
  setSelectionIndex(inIndex);
  if (mSelection != before && mSelectionChanged) mSelectionChanged();
}

void CoverFlowView::Glide() {
  const double now = qvcf::RunLoopMonotonicNow();
  const double elapsed = std::max(0.0, now - mLastGlide);
  mLastGlide = now;
  const double gap = mSelection - mPosition;
  if (std::abs(gap) < 0.002) {
    mPosition = mSelection;
    mGlideTimer.Cancel();
  } else {
    mPosition += gap * (1 - std::exp(-elapsed * kGlideRate));
  }
  update();
}

void CoverFlowView::setItemSize(const QSizeF& inSize) {
  mOptions.itemSize = inSize;
  update();
}

void CoverFlowView::setShowsLabels(bool inShows) {
  mOptions.showsLabels = inShows;
  update();
}

void CoverFlowView::setShowsScrollbar(bool inShows) {
  mOptions.showsScrollbar = inShows;
  if (!inShows) mKnobHold.reset();
  update();
}

double CoverFlowView::requiredHeightForItemHeight(double inItemHeight) const {
  return CoverFlowLayout::RequiredHeightForItemHeight(mOptions, inItemHeight);
}

CoverFlowLayout CoverFlowView::Layout() const { return CoverFlowLayout(mOptions, size(), mCount, mPosition); }

CoverFlowScrollbar CoverFlowView::Scrollbar() const {
  return CoverFlowScrollbar(size(), Layout().ScrollbarTop(), mCount, mSelection);
}

int CoverFlowView::TileAt(const QPointF& inPoint) const {
  const CoverFlowLayout layout = Layout();
  const std::vector<CoverFlowTile> tiles = layout.TilesInDrawingOrder();
  const QRectF tile(0, 0, layout.TileSide(), layout.TileSide());
  for (auto it = tiles.rbegin(); it != tiles.rend(); ++it)
    if (it->transform.map(QPolygonF(tile)).containsPoint(inPoint, Qt::OddEvenFill)) return it->index;
  return -1;
}

void CoverFlowView::paintEvent(QPaintEvent*) {
  qvcf::SafeCall("CoverFlowView::paintEvent", [&] {
    QPainter painter(this);
    if (mContent && mCount > 0) DrawRow(painter);
    if (mOptions.showsScrollbar) Scrollbar().Draw(painter);
  });
}

void CoverFlowView::DrawRow(QPainter& inPainter) {
  const CoverFlowLayout layout = Layout();
  const double ratio = devicePixelRatioF();
  // Every tile is copied onto whole device pixels, where there is nothing to filter: unsmoothed,
  // the engine copies an image in one pass instead of sampling each pixel, and hands no part of
  // it to other threads. A rendering into pixels of another size (an image of another pixel
  // ratio) scales the tiles, and smoothly.
  const QTransform device = inPainter.deviceTransform();
  const bool ownPixels = device.type() <= QTransform::TxScale && qFuzzyCompare(device.m11(), ratio) &&
                         qFuzzyCompare(device.m22(), ratio);
  inPainter.setRenderHint(QPainter::SmoothPixmapTransform, !ownPixels);
  inPainter.setRenderHint(QPainter::Antialiasing);
  const int sidePixels = static_cast<int>(std::lround(layout.TileSide() * ratio));
  const QTransform sideTransforms[] = {layout.SideTransform(-1), layout.SideTransform(1)};
  for (const CoverFlowTile& tile : layout.TilesInDrawingOrder()) {
    const QImage& image = mTiles.Tile(tile.index, mContent->CoverFlowImageAtIndex(tile.index), sidePixels);
    if (tile.side != 0) {
      // Turned once, then only moved: to whole device pixels, which a glide cannot show.
      const CoverFlowTileCache::TurnedTile& turned = mTiles.Turned(
          tile.index, tile.side, image, layout.TileSide(), sideTransforms[tile.side > 0 ? 1 : 0], ratio);
      const QPointF at((std::lround(tile.x * ratio) + turned.origin.x()) / ratio, turned.origin.y() / ratio);
      inPainter.drawImage(at, turned.image);
      continue;
    }
    DrawTurning(inPainter, image, tile.transform, layout.TileSide(), ratio);
  }
  if (mOptions.showsLabels) {
    // The name of the tile in the middle, in the HUD's name style, centred in the label band
    // 8 points in from the sides and shortened as any name capsule is.
    const int shown = std::clamp(static_cast<int>(std::lround(mPosition)), 0, mCount - 1);
    const double top = layout.LabelTop() + (CoverFlowLayout::kLabelHeight - HUDDrawing::kCapsuleHeight) / 2;
    const QRectF bounds = rect();
    const CGRect band =
        qvviews::CocoaRectFromWidget(QRectF(8, top, width() - 16, HUDDrawing::kCapsuleHeight), bounds);
    const double left = band.origin.x, right = band.origin.x + band.size.width;
    mContent->drawing().DrawProgramSwitcherName(inPainter, bounds, mContent->CoverFlowNameAtIndex(shown), left,
                                                (left + right) / 2, right, band.origin.y);
  }
}

void CoverFlowView::DrawTurning(QPainter& inPainter, const QImage& inTile, const QTransform& inTransform,
                                double inTileSide, double inRatio) {
  // From the tile's pixels to the view's device pixels.
  const QTransform toDevice = QTransform::fromScale(inTileSide / inTile.width(), 1 / inRatio) * inTransform *
                              QTransform::fromScale(inRatio, inRatio);
  const QRectF bounds = toDevice.mapRect(QRectF(0, 0, inTile.width(), inTile.height()));
  const QRect view(0, 0, static_cast<int>(std::ceil(width() * inRatio)),
                   static_cast<int>(std::ceil(height() * inRatio)));
  const QRect pixels =
      QRect(QPoint(static_cast<int>(std::floor(bounds.left())), static_cast<int>(std::floor(bounds.top()))),
            QPoint(static_cast<int>(std::ceil(bounds.right())) - 1, static_cast<int>(std::ceil(bounds.bottom())) - 1))
          .intersected(view);
  if (pixels.isEmpty()) return;
  if (mTurning.width() < pixels.width() || mTurning.height() < pixels.height())
    mTurning = QImage(std::max(mTurning.width(), pixels.width()), std::max(mTurning.height(), pixels.height()),
                      QImage::Format_ARGB32_Premultiplied);
  mTurning.setDevicePixelRatio(1);
  const qsizetype rowBytes = qsizetype(pixels.width()) * 4;
  for (int y = 0; y < pixels.height(); ++y) std::memset(mTurning.scanLine(y), 0, rowBytes);
  qvviews::DrawTurnedImage(mTurning, inTile, toDevice * QTransform::fromTranslate(-pixels.left(), -pixels.top()));
  mTurning.setDevicePixelRatio(inRatio);
  inPainter.drawImage(QPointF(pixels.topLeft()) / inRatio, mTurning, QRectF(0, 0, pixels.width(), pixels.height()));
}

bool CoverFlowView::PressScrollbar(const QPointF& inPoint) {
  if (!mOptions.showsScrollbar || mCount == 0) return false;
  const CoverFlowScrollbar scrollbar = Scrollbar();
  if (!scrollbar.Track().contains(inPoint)) return false;
  const QRectF knob = scrollbar.Knob();
  if (knob.contains(inPoint)) {
    mKnobHold = inPoint.x() - knob.left();
    return true;
  }
  // Off the knob: the knob jumps to stand centred under the pointer and is held there.
  mKnobHold = knob.width() / 2;
  UserSelects(scrollbar.IndexForKnobLeft(inPoint.x() - *mKnobHold));
  return true;
}

void CoverFlowView::mousePressEvent(QMouseEvent* inEvent) {
  bool onScrollbar = false;
  qvcf::SafeCall("CoverFlowView::mousePressEvent", [&] {
    onScrollbar = inEvent->button() == Qt::LeftButton && PressScrollbar(inEvent->position());
    if (onScrollbar) return;
    if (inEvent->button() == Qt::RightButton) {
      // A right click selects the item under it and opens the menu at once.
      const int tile = TileAt(inEvent->position());
      if (tile < 0) return;
      mMenuTimer.Cancel();
      mMenuPress.reset();
      if (tile != mSelection) UserSelects(tile);
      if (mMenu) mMenu(*inEvent);
      return;
    }
    if (inEvent->button() != Qt::LeftButton) return;
    const int tile = TileAt(inEvent->position());
    if (tile < 0) return;
    if (tile != mSelection) {
      UserSelects(tile);
      return;
    }
    mMenuPress.reset(inEvent->clone());
    mMenuTimer.Schedule(QApplication::doubleClickInterval() / 1000.0, 0);
  });
  if (onScrollbar)
    inEvent->accept();
  else
    QWidget::mousePressEvent(inEvent);
}

void CoverFlowView::mouseMoveEvent(QMouseEvent* inEvent) {
  if (!mKnobHold || !(inEvent->buttons() & Qt::LeftButton)) {
    QWidget::mouseMoveEvent(inEvent);
    return;
  }
  qvcf::SafeCall("CoverFlowView::mouseMoveEvent",
                 [&] { UserSelects(Scrollbar().IndexForKnobLeft(inEvent->position().x() - *mKnobHold)); });
  inEvent->accept();
}

void CoverFlowView::mouseReleaseEvent(QMouseEvent* inEvent) {
  if (inEvent->button() != Qt::LeftButton || !mKnobHold) {
    QWidget::mouseReleaseEvent(inEvent);
    return;
  }
  mKnobHold.reset();
  inEvent->accept();
}

void CoverFlowView::OpenMenu() {
  if (!mMenuPress) return;
  const std::unique_ptr<QMouseEvent> press = std::move(mMenuPress);
  if (mMenu) mMenu(*press);
}

void CoverFlowView::mouseDoubleClickEvent(QMouseEvent* inEvent) {
  qvcf::SafeCall("CoverFlowView::mouseDoubleClickEvent", [&] {
    if (inEvent->button() != Qt::LeftButton) return;
    // Quick clicks on the scroll bar are presses of their own, never an activation.
    if (PressScrollbar(inEvent->position())) return;
    mMenuTimer.Cancel();
    mMenuPress.reset();
    if (TileAt(inEvent->position()) == mSelection && mActivated) mActivated();
  });
}

void CoverFlowView::wheelEvent(QWheelEvent* inEvent) {
  qvcf::SafeCall("CoverFlowView::wheelEvent", [&] {
    const QPoint delta = inEvent->angleDelta();
    const int turn = delta.y() != 0 ? delta.y() : delta.x();
    if ((turn > 0 && mWheelAngle < 0) || (turn < 0 && mWheelAngle > 0)) mWheelAngle = 0;
    mWheelAngle += turn;
    if (std::abs(mWheelAngle) >= kWheelNotch) {
      const int step = mWheelAngle > 0 ? -1 : 1;
      mWheelAngle = 0;
      UserSelects(mSelection + step);
    }
  });
  inEvent->accept();
}

void CoverFlowView::keyPressEvent(QKeyEvent* inEvent) {
  bool used = false;
  qvcf::SafeCall("CoverFlowView::keyPressEvent", [&] {
    if (mKeyEquivalent && mKeyEquivalent(inEvent)) {
      used = true;
      return;
    }
    used = true;
    switch (inEvent->key()) {
      case Qt::Key_Left: UserSelects(mSelection - 1); break;
      case Qt::Key_Right: UserSelects(mSelection + 1); break;
      case Qt::Key_Return:
      case Qt::Key_Enter:
        if (mActivated && mCount > 0) mActivated();
        break;
      default: used = false;
    }
  });
  if (used)
    inEvent->accept();
  else
    QWidget::keyPressEvent(inEvent);
}
