#include "Palette/PaletteWindow.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QScreen>
#include <cmath>

#include "CoreFoundation/CallBarrier.h"
#include "Palette/BasePaletteController.h"
#include "Palette/PaletteColors.h"
#include "Palette/PaletteLayoutRules.h"
#include "Views/CocoaGeometry.h"
#include "Views/HUDDrawing.h"
#include "desktop/Desktop.h"

using namespace qvpalette;

namespace {

QRect PrimaryScreenFrame() {
  QScreen* primary = QGuiApplication::primaryScreen();
  return primary ? primary->geometry() : QRect(0, 0, 0, 0);
}

bool CompositingManagerRuns() {
  qvdesktop::Desktop* desktop = qvdesktop::CurrentDesktop();
  return desktop && desktop->GetScreenList().HasCompositingManager();
}

// The form's own resizing of each part along each axis.
struct FormResizing {
  CoordRule x;
  CoordRule y;
};
constexpr FormResizing kFormResizing[kPartCount] = {
    {CoordRule::Fixed, CoordRule::Fixed},          {CoordRule::Stretch, CoordRule::MoveWithEnd},
    {CoordRule::Fixed, CoordRule::MoveWithEnd},    {CoordRule::Stretch, CoordRule::MoveWithEnd},
    {CoordRule::MoveWithEnd, CoordRule::MoveWithEnd}, {CoordRule::Stretch, CoordRule::Stretch},
    {CoordRule::Stretch, CoordRule::Stretch},      {CoordRule::Stretch, CoordRule::Stretch},
};

}  // namespace

PaletteWindow::PaletteWindow(BasePaletteController* inController)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint |
                           Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      mController(inController) {
  setAttribute(Qt::WA_ShowWithoutActivating, true);
  setFocusPolicy(Qt::NoFocus);
  setMouseTracking(true);
  if (CompositingManagerRuns()) setAttribute(Qt::WA_TranslucentBackground, true);
  for (int i = 0; i < kPartCount; ++i) {
    mParts[i].frame = kPaletteForm[i].frame;
    mParts[i].superview = kPaletteForm[i].superview;
  }
  resize(int(kFormWidth), int(kFormHeight));
}

PaletteWindow::~PaletteWindow() = default;

CGRect PaletteWindow::Frame() const {
  return qvviews::CocoaRectFromRoot(QRectF(geometry()), PrimaryScreenFrame());
}

void PaletteWindow::SetFrame(const CGRect& inFrame) {
  const QRect rect = qvviews::RootRectFromCocoa(inFrame, PrimaryScreenFrame()).toRect();
  if (rect.size() != size()) resize(rect.size());
  if (rect.topLeft() != pos()) move(rect.topLeft());
  mParts[kPartContent].frame = CGRectMake(0, 0, rect.width(), rect.height());
}

CGRect PaletteWindow::PartRectInWindow(int inIndex) const {
  const PartState& part = mParts[inIndex];
  if (inIndex == kPartContent) return CGRectMake(0, 0, width(), height());
  const CGRect outer = PartRectInWindow(part.superview);
  const CGSize outerScale = part.superview == kPartContent ? CGSizeMake(1, 1) : mParts[part.superview].scale;
  return CGRectMake(outer.origin.x + part.frame.origin.x * outerScale.width,
                    outer.origin.y + part.frame.origin.y * outerScale.height, part.frame.size.width * outerScale.width,
                    part.frame.size.height * outerScale.height);
}

bool PaletteWindow::PartShown(int inIndex) const {
  for (int i = inIndex;; i = mParts[i].superview) {
    if (mParts[i].hidden) return false;
    if (i == kPartContent) return true;
  }
}

void PaletteWindow::LayOutLikeForm() {
  mParts[kPartContent].frame = CGRectMake(0, 0, width(), height());
  for (int i = 1; i < kPartCount; ++i) {
    const PalettePartForm& form = kPaletteForm[i];
    const CGSize oldOuter = kPaletteForm[form.superview].frame.size;
    const CGSize newOuter = mParts[form.superview].frame.size;
    const Span x = ApplyCoordRule(kFormResizing[i].x, {float(form.frame.origin.x), float(form.frame.size.width)},
                                  float(oldOuter.width), float(newOuter.width));
    const Span y = ApplyCoordRule(kFormResizing[i].y, {float(form.frame.origin.y), float(form.frame.size.height)},
                                  float(oldOuter.height), float(newOuter.height));
    mParts[i].frame = CGRectMake(x.start, y.start, x.length, y.length);
  }
  update();
}

CGSize PaletteWindow::CellSizeForTitle(const QString& inTitle) const {
  return CGSizeMake(mController->drawing().GetButtonTextWidth(inTitle) + 24 + 2 * mCellPadding.width,
                    20 + 2 * mCellPadding.height);
}

void PaletteWindow::SelectRow(int inRow) {
  mSelectedRow = inRow;
  mHighlighted = inRow >= 0;
  update();
}

QRectF PaletteWindow::WidgetRect(const CGRect& inWindowRect) const {
  return QRectF(inWindowRect.origin.x, height() - inWindowRect.origin.y - inWindowRect.size.height,
                inWindowRect.size.width, inWindowRect.size.height);
}

int PaletteWindow::RowAtPoint(const QPointF& inPoint) const {
  if (!PartShown(kPartMatrix)) return -1;
  const QRectF matrix = WidgetRect(PartRectInWindow(kPartMatrix));
  if (!matrix.contains(inPoint)) return -1;
  const CGSize scale = mParts[kPartMatrix].scale;
  const double localX = (inPoint.x() - matrix.left()) / scale.width;
  const double localY = (inPoint.y() - matrix.top()) / scale.height;
  if (mCellSize.height <= 0 || localX >= mCellSize.width) return -1;
  const int row = int(std::floor(localY / mCellSize.height));
  return row >= 0 && row < int(mRows.size()) ? row : -1;
}

int PaletteWindow::PartAtPoint(const QPointF& inPoint) const {
  for (int i = kPartCount - 1; i >= 0; --i)
    if (PartShown(i) && WidgetRect(PartRectInWindow(i)).contains(inPoint)) return i;
  return -1;
}

void PaletteWindow::SetRadius(double inRadius) {
  mRadius = inRadius;
  UpdateShape();
  update();
}

void PaletteWindow::EnableTracking(bool inEnable) {
  if (mTracking == inEnable) return;
  mTracking = inEnable;
  mInsideBody = false;
  if (!inEnable) return;
  // Where the pointer is now counts at once: it may have moved while nothing was watching.
  QPoint global = QCursor::pos();
  if (qvdesktop::Desktop* desktop = qvdesktop::CurrentDesktop())
    if (const auto pointer = desktop->GetInputPoster().PointerPosition()) global = QPoint(pointer->x, pointer->y);
  const QPoint local = global - pos();
  if (rect().contains(local))
    PointerAt(local);
  else
    PointerLeft();
}

void PaletteWindow::PointerAt(const QPointF& inPoint) {
  if (!mTracking) return;
  if (!rect().contains(inPoint.toPoint())) {
    PointerLeft();
    return;
  }
  const bool inBody = PartShown(kPartBackground) && WidgetRect(PartRectInWindow(kPartBackground)).contains(inPoint);
  if (inBody && !mInsideBody) {
    mInsideBody = true;
    mController->MouseInsideBody();
  } else if (!inBody) {
    mInsideBody = false;
  }
}

void PaletteWindow::PointerLeft() {
  if (!mTracking) return;
  mInsideBody = false;
  mController->MouseOutsideContent();
}

void PaletteWindow::PressAt(const QPointF& inPoint, Qt::KeyboardModifiers) {
  mMoved = false;
  const int part = PartAtPoint(inPoint);
  if (part == kPartMatrix && RowAtPoint(inPoint) >= 0) {
    mPress = Press::Row;
    SelectRow(RowAtPoint(inPoint));
  } else if (part == kPartClose) {
    mPress = Press::Close;
  } else if (part == kPartLaunch) {
    mPress = Press::Launch;
  } else {
    mPress = Press::Drag;
    mDragOffset = inPoint;
  }
  mPressedPart = part;
}

void PaletteWindow::DragTo(const QPointF& inPoint) {
  switch (mPress) {
    case Press::Row: {
      // The pressed entry stays highlighted only while the pointer is over it.
      const bool over = RowAtPoint(inPoint) == mSelectedRow;
      if (over != mHighlighted) {
        mHighlighted = over;
        update();
      }
      break;
    }
    case Press::Drag: {
      const QPoint delta = (inPoint - mDragOffset).toPoint();
      if (!delta.isNull()) {
        move(pos() + delta);
        mMoved = true;
      }
      break;
    }
    default: break;
  }
}

void PaletteWindow::ReleaseAt(const QPointF& inPoint, Qt::KeyboardModifiers inModifiers) {
  const Press press = mPress;
  mPress = Press::None;
  switch (press) {
    case Press::Row: {
      const bool fire = mHighlighted && RowAtPoint(inPoint) == mSelectedRow;
      mHighlighted = false;
      update();
      if (fire) mController->PerformAction(inModifiers & Qt::AltModifier);
      break;
    }
    case Press::Close:
      if (PartAtPoint(inPoint) == kPartClose) mController->CloseWindow();
      break;
    case Press::Launch:
      if (PartAtPoint(inPoint) == kPartLaunch) mController->LaunchZembrix();
      break;
    case Press::Drag:
      if (mMoved) mController->windowDidMove();
      break;
    case Press::None: break;
  }
}

void PaletteWindow::CloseWindowNow() {
  if (!isVisible()) return;
  hide();
  mController->windowWillClose();
}

void PaletteWindow::mousePressEvent(QMouseEvent* inEvent) {
  if (inEvent->button() != Qt::LeftButton) return;
  qvcf::SafeCall("PaletteWindow press", [&] { PressAt(inEvent->position(), inEvent->modifiers()); });
}

void PaletteWindow::mouseMoveEvent(QMouseEvent* inEvent) {
  qvcf::SafeCall("PaletteWindow move", [&] {
    if (inEvent->buttons() & Qt::LeftButton)
      DragTo(inEvent->position());
    else
      PointerAt(inEvent->position());
  });
}

void PaletteWindow::mouseReleaseEvent(QMouseEvent* inEvent) {
  if (inEvent->button() != Qt::LeftButton) return;
  qvcf::SafeCall("PaletteWindow release", [&] { ReleaseAt(inEvent->position(), inEvent->modifiers()); });
}

void PaletteWindow::leaveEvent(QEvent* inEvent) {
  QWidget::leaveEvent(inEvent);
  if (mPress == Press::None) qvcf::SafeCall("PaletteWindow leave", [&] { PointerLeft(); });
}

void PaletteWindow::moveEvent(QMoveEvent* inEvent) { QWidget::moveEvent(inEvent); }

void PaletteWindow::resizeEvent(QResizeEvent* inEvent) {
  QWidget::resizeEvent(inEvent);
  mParts[kPartContent].frame = CGRectMake(0, 0, width(), height());
  UpdateShape();
}

void PaletteWindow::UpdateShape() {
  if (testAttribute(Qt::WA_TranslucentBackground)) return;
  // Without a compositing manager nothing would show through the rounded corners.
  QPainterPath path;
  path.addRoundedRect(QRectF(rect()), mRadius, mRadius);
  setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void PaletteWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, true);
  QPainterPath content;
  content.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), mRadius, mRadius);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.fillRect(rect(), Qt::transparent);
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter.setClipPath(content);
  for (int i = 1; i < kPartCount; ++i) {
    if (!PartShown(i)) continue;
    const QRectF where = WidgetRect(PartRectInWindow(i));
    const CGSize scale = mParts[i].scale;
    painter.save();
    painter.translate(where.topLeft());
    painter.scale(scale.width, scale.height);
    PaintPart(painter, i, QRectF(0, 0, where.width() / scale.width, where.height() / scale.height));
    painter.restore();
  }
  painter.setClipping(false);
  painter.setPen(QPen(PaletteColors::BackgroundFrameColor(), 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(content);
}

void PaletteWindow::PaintPart(QPainter& inPainter, int inIndex, const QRectF& inBounds) {
  HUDDrawing& drawing = mController->drawing();
  switch (inIndex) {
    case kPartTitleBar:
      inPainter.fillRect(QRectF(inBounds.left(), inBounds.bottom() - 1, inBounds.width(), 1),
                         PaletteColors::TitleBarLineColor());
      inPainter.fillRect(QRectF(inBounds.left(), inBounds.top(), inBounds.width(), inBounds.height() - 1),
                         PaletteColors::TitleBarColor());
      break;
    case kPartBackground: inPainter.fillRect(inBounds, PaletteColors::BackgroundColor()); break;
    case kPartTitle: drawing.DrawHUDTitle(inPainter, windowTitle(), inBounds); break;
    case kPartClose:
    case kPartLaunch: {
      const QRectF circle = inBounds.adjusted(1.5, 1.5, -1.5, -1.5);
      inPainter.setPen(QPen(QColor::fromRgbF(0.8, 0.8, 0.8, 0.9), 1.2));
      inPainter.setBrush(Qt::NoBrush);
      inPainter.drawEllipse(circle);
      if (inIndex == kPartClose) {
        const QRectF cross = circle.adjusted(3, 3, -3, -3);
        inPainter.drawLine(cross.topLeft(), cross.bottomRight());
        inPainter.drawLine(cross.topRight(), cross.bottomLeft());
      } else {
        inPainter.setBrush(QColor::fromRgbF(0.8, 0.8, 0.8, 0.9));
        inPainter.drawEllipse(circle.center(), 1.8, 1.8);
      }
      break;
    }
    case kPartMatrix: PaintMatrix(inPainter, inBounds); break;
    case kPartIcon: {
      QIcon icon = windowIcon();
      if (icon.isNull()) icon = QGuiApplication::windowIcon();
      if (!icon.isNull()) icon.paint(&inPainter, inBounds.toAlignedRect());
      break;
    }
    default: break;
  }
}

void PaletteWindow::PaintMatrix(QPainter& inPainter, const QRectF&) {
  HUDDrawing& drawing = mController->drawing();
  for (int row = 0; row < int(mRows.size()); ++row) {
    const QRectF cell(0, row * mCellSize.height, mCellSize.width, mCellSize.height);
    if (row == mSelectedRow && mHighlighted) inPainter.fillRect(cell, PaletteColors::ButtonSelectedColor());
    QRectF icon = cell.adjusted(mCellPadding.width + 2, mCellPadding.height + 2, -(mCellPadding.width + 2),
                                -(mCellPadding.height + 2));
    icon.setWidth(icon.height());
    if (!mRows[row].image.isNull()) mRows[row].image.paint(&inPainter, icon.toAlignedRect());
    QRectF text = cell.translated(2, 0).adjusted(mCellPadding.width, mCellPadding.height, -mCellPadding.width,
                                                 -mCellPadding.height);
    text.setLeft(icon.right() + 2);
    drawing.DrawHUDButtonText(inPainter, mRows[row].title, text, Qt::AlignLeft);
  }
}
