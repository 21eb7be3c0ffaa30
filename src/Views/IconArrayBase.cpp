#include "Views/IconArrayBase.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>

#include "CFMethods/XAssert.h"
#include "Carbon/Icons.h"
#include "CoreFoundation/CallBarrier.h"
#include "Defines/ZXIconRegistry.h"
#include "Views/CocoaGeometry.h"
#include "Views/HUDDrawing.h"
#include "Views/IconArrayController.h"

namespace {

// One notch of a classic wheel; finer wheels and touchpads move once per notch's worth.
constexpr int kWheelNotch = 120;

// A point lies in a cell when it is on its top or left edge or inside, never on the far edges,
// so that neighbouring cells never both claim it (Qt coordinates: pixels are counted from the top).
bool CellContains(const QRectF& inCell, const QPointF& inPoint) {
  return inPoint.x() >= inCell.left() && inPoint.x() < inCell.right() && inPoint.y() >= inCell.top() &&
         inPoint.y() < inCell.bottom();
}

XIcon ProgramIcon(const char (&inType)[5]) { return XIcon(kZXIconCreator, MakeOSType(inType)); }

}  // namespace

IconArrayBase::IconArrayBase(QWidget* inParent) : QWidget(inParent), mPopupTimer([this] { popup(); }) {
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
}

IconArrayBase::~IconArrayBase() = default;

void IconArrayBase::setController(IconArrayController* inController) {
  mController = inController;
  if (!mController) {
    mPopupTimer.Cancel();
    mMouseDownEvent.reset();
  }
  update();
}

void IconArrayBase::setIconSize(float inSize) { mProxySize = static_cast<int>(inSize); }

void IconArrayBase::Rebuilt() { mMouseLocation = -2; }

int IconArrayBase::ItemCount() const { return mController ? mController->Count() : 0; }

int IconArrayBase::SelectionIndex() const { return mController ? mController->selectionIndex() : -1; }

void IconArrayBase::Select(int inIndex) {
  if (mController) mController->setSelectionIndex(inIndex);
}

void IconArrayBase::AdvanceSelection() {
  const int count = ItemCount();
  if (count <= 1) return;
  Select((SelectionIndex() + 1) % count);
}

void IconArrayBase::RetreatSelection() {
  const int count = ItemCount();
  if (count <= 1) return;
  Select((SelectionIndex() + count - 1) % count);
}

void IconArrayBase::MoveSelectionLeft() { RetreatSelection(); }
void IconArrayBase::MoveSelectionRight() { AdvanceSelection(); }
void IconArrayBase::MoveSelectionUp() { RetreatSelection(); }
void IconArrayBase::MoveSelectionDown() { AdvanceSelection(); }

QRectF IconArrayBase::WorkingBounds() const { return QRectF(28, 28, width() - 56, height() - 30); }

QSizeF IconArrayBase::GetDesiredSizeForAvailableSize(const QSizeF& inAvailable) {
  const QSizeF inner = SubclassGetDesiredSizeForAvailableSize(QSizeF(inAvailable.width() - 56, inAvailable.height() - 30));
  return QSizeF(inner.width() + 56, inner.height() + 30);
}

QSizeF IconArrayBase::SubclassGetDesiredSizeForAvailableSize(const QSizeF& inAvailable) {
  XAssert(false);
  return inAvailable;
}

QRectF IconArrayBase::ItemRect(int) const {
  XAssert(false);
  return QRectF(0, 0, 100, 100);
}

void IconArrayBase::DrawItem(QPainter&, int) { XAssert(false); }

void IconArrayBase::DrawEmptyMessage(QPainter&) {}

int IconArrayBase::LineOfItem(int inIndex) const { return inIndex; }

int IconArrayBase::LineCount() const { return ItemCount(); }

int IconArrayBase::ShownLineCount() const { return std::max(0, std::min(mLinesThatFit, LineCount() - mFirstShownLine)); }

int IconArrayBase::FirstShownItem() const {
  const int count = ItemCount();
  int first = 0;
  while (first < count && LineOfItem(first) < mFirstShownLine) ++first;
  return first;
}

int IconArrayBase::ShownItemCount() const {
  const int count = ItemCount();
  const int endLine = mFirstShownLine + ShownLineCount();
  int shown = 0;
  for (int i = FirstShownItem(); i < count && LineOfItem(i) < endLine; ++i) ++shown;
  return shown;
}

void IconArrayBase::ShowSelectedLine() {
  const int lines = LineCount();
  const int fit = std::max(1, mLinesThatFit);
  // A shorter list than before may leave the window past its end.
  mFirstShownLine = std::clamp(mFirstShownLine, 0, std::max(0, lines - fit));
  const int selection = SelectionIndex();
  if (selection < 0 || selection >= ItemCount()) return;
  const int line = LineOfItem(selection);
  if (line < mFirstShownLine) mFirstShownLine = line;
  if (line >= mFirstShownLine + fit) mFirstShownLine = line - fit + 1;
}

QRectF IconArrayBase::QtRect(const QRectF& inRect) const {
  return qvviews::WidgetRectFromCocoa(CGRectMake(inRect.x(), inRect.y(), inRect.width(), inRect.height()), rect());
}

int IconArrayBase::FindMouseLocation(const QPointF& inQtPoint) const {
  if (!mController) return -1;
  const int first = FirstShownItem();
  const int end = first + ShownItemCount();
  for (int i = first; i < end; ++i)
    if (CellContains(QtRect(ItemRect(i)), inQtPoint)) return i;
  return -1;
}

XIcon IconArrayBase::GetCloseIcon() {
  static const XIcon icon = ProgramIcon("Clos");
  return icon;
}

XIcon IconArrayBase::GetStopIcon() {
  static const XIcon icon = ProgramIcon("QAPP");
  return icon;
}

XIcon IconArrayBase::GetKillIcon() {
  static const XIcon icon = ProgramIcon("FQAP");
  return icon;
}

XIcon IconArrayBase::GetStartIcon() {
  static const XIcon icon = ProgramIcon("LAUN");
  return icon;
}

XIcon IconArrayBase::GetQuestionIcon() {
  static const XIcon icon(kSystemIconsCreator, MakeOSType("caut"));
  return icon;
}

XIcon IconArrayBase::GetMinimizeIcon() {
  static const XIcon icon = ProgramIcon("Mini");
  return icon;
}

void IconArrayBase::DrawIcon(QPainter& ioPainter, int inIndex, const QRectF& inCell) {
  if (!mController) return;
  const QRectF icon = inCell.adjusted(4, 4, -4, -4);
  XIcon image = mController->iconAtIndex(inIndex);
  if (mController->disabledAtIndex(inIndex)) image = XIcon::DimmedCopy(image);
  image.Draw(ioPainter, QtRect(icon));

  // The badges sit on the lower right quarter, slightly in from the icon's edges.
  const QRectF badge(icon.x() + 0.46 * icon.width(), icon.y() + 0.04 * icon.height(), icon.width() / 2,
                     icon.height() / 2);
  const double insetX = 0.08 * icon.width();
  const double insetY = 0.08 * icon.height();
  QRectF smallBadge = badge.adjusted(insetX, insetY, -insetX, -insetY);
  const QRectF badgeQt = QtRect(badge);
  if (mController->closeAtIndex(inIndex))
    GetCloseIcon().Draw(ioPainter, badgeQt);
  else if (mController->stopAtIndex(inIndex))
    GetStopIcon().Draw(ioPainter, badgeQt);
  else if (mController->killAtIndex(inIndex))
    GetKillIcon().Draw(ioPainter, badgeQt);
  else
    smallBadge = badge;  // a launch badge alone takes the whole corner
  if (mController->questionAtIndex(inIndex)) GetQuestionIcon().Draw(ioPainter, badgeQt);
  if (mController->startAtIndex(inIndex)) GetStartIcon().Draw(ioPainter, QtRect(smallBadge));
}

void IconArrayBase::DrawSelectionHighlight(QPainter& ioPainter, const QRectF& inRect) {
  HUDDrawing& drawing = mController->drawing();
  drawing.SaveContext(ioPainter);
  QPainterPath path;
  path.addRoundedRect(QtRect(inRect.adjusted(-0.5, -0.5, 0.5, 0.5)), 4, 4);
  ioPainter.fillPath(path, drawing.SelectedBackgroundColorDown(mouseIn()));
  ioPainter.strokePath(path, QPen(drawing.SelectedOutlineColorDown(mouseIn()), 3));
  drawing.RestoreContext(ioPainter);
}

void IconArrayBase::DrawName(QPainter& ioPainter, const QString& inName, double inLeft, double inMid, double inRight,
                             double inBottom, bool inSelected, bool inDown) {
  mController->drawing().DrawProgramSwitcherName(ioPainter, rect(), inName, inLeft, inMid, inRight, inBottom,
                                                 inSelected, inDown);
}

void IconArrayBase::paintEvent(QPaintEvent*) {
  qvcf::SafeCall("IconArrayBase::paintEvent", [&] {
    if (!mController) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (ItemCount() >= 1) {
      ShowSelectedLine();
      const int first = FirstShownItem();
      const int end = first + ShownItemCount();
      for (int i = first; i < end; ++i) DrawItem(painter, i);
    } else {
      DrawEmptyMessage(painter);
    }
  });
}

void IconArrayBase::MouseMoved(const QPointF& inPoint) {
  if (mDisableMouseRollover || !mController) return;
  if (mMouseLocation == -2) mMouseLocation = FindMouseLocation(inPoint);
  const int location = FindMouseLocation(inPoint);
  if (location >= 0 && location != mMouseLocation) mController->setSelectionIndex(location);
  mMouseLocation = location;
}

void IconArrayBase::MouseDragged(const QMouseEvent& inEvent) {
  // A hand never holds still to the pixel: only a move beyond the drag distance is a drag.
  const QPoint moved = inEvent.position().toPoint() - mMouseDownEvent->position().toPoint();
  if (moved.manhattanLength() < QApplication::startDragDistance()) return;
  mPopupTimer.Cancel();
  const std::unique_ptr<QMouseEvent> press = std::move(mMouseDownEvent);
  update();
  if (mController) mController->openContextualMenu(*press);
}

void IconArrayBase::popup() {
  if (!mMouseDownEvent) return;
  const std::unique_ptr<QMouseEvent> press = std::move(mMouseDownEvent);
  update();
  if (mController) mController->openContextualMenu(*press);
}

void IconArrayBase::mouseMoveEvent(QMouseEvent* inEvent) {
  qvcf::SafeCall("IconArrayBase::mouseMoveEvent", [&] {
    if (inEvent->buttons() & Qt::LeftButton) {
      if (mMouseDownEvent) MouseDragged(*inEvent);
    } else {
      MouseMoved(inEvent->position());
    }
  });
  QWidget::mouseMoveEvent(inEvent);
}

void IconArrayBase::mousePressEvent(QMouseEvent* inEvent) {
  qvcf::SafeCall("IconArrayBase::mousePressEvent", [&] {
    if (inEvent->button() == Qt::RightButton) {
      // A right click is the menu at once, on the item under it.
      mPopupTimer.Cancel();
      mMouseDownEvent.reset();
      const int location = FindMouseLocation(inEvent->position());
      if (location < 0 || !mController) return;
      mController->setSelectionIndex(location);
      update();
      mController->openContextualMenu(*inEvent);
      return;
    }
    if (inEvent->button() != Qt::LeftButton) return;
    mPopupTimer.Cancel();
    const int location = FindMouseLocation(inEvent->position());
    if (location >= 0) {
      mController->setSelectionIndex(location);
      mMouseDownEvent.reset(inEvent->clone());
      update();
      mPopupTimer.Schedule(kPressAndHoldDelay, 0);
    } else {
      mMouseDownEvent.reset();
    }
  });
  QWidget::mousePressEvent(inEvent);
}

void IconArrayBase::mouseReleaseEvent(QMouseEvent* inEvent) {
  if (!mMouseDownEvent || inEvent->button() != Qt::LeftButton) {
    QWidget::mouseReleaseEvent(inEvent);
    return;
  }
  // A click: the press ended before it became the menu.
  mPopupTimer.Cancel();
  mMouseDownEvent.reset();
  update();
  QWidget::mouseReleaseEvent(inEvent);
  qvcf::SafeCall("IconArrayBase::mouseReleaseEvent", [&] {
    if (mController) mController->CommitChangesAndClose();
  });
}

void IconArrayBase::wheelEvent(QWheelEvent* inEvent) {
  qvcf::SafeCall("IconArrayBase::wheelEvent", [&] {
    const QPoint delta = inEvent->angleDelta();
    // Turning back starts a new notch.
    if ((delta.y() > 0 && mWheelAngle.y() < 0) || (delta.y() < 0 && mWheelAngle.y() > 0)) mWheelAngle.setY(0);
    if ((delta.x() > 0 && mWheelAngle.x() < 0) || (delta.x() < 0 && mWheelAngle.x() > 0)) mWheelAngle.setX(0);
    mWheelAngle += delta;
    if (std::abs(mWheelAngle.y()) >= kWheelNotch) {
      const bool up = mWheelAngle.y() > 0;
      mWheelAngle = QPoint();
      up ? MoveSelectionUp() : MoveSelectionDown();
    } else if (std::abs(mWheelAngle.x()) >= kWheelNotch) {
      const bool left = mWheelAngle.x() > 0;
      mWheelAngle = QPoint();
      left ? MoveSelectionLeft() : MoveSelectionRight();
    }
  });
  inEvent->accept();
}

bool IconArrayBase::focusNextPrevChild(bool) { return false; }

void IconArrayBase::keyPressEvent(QKeyEvent* inEvent) {
  bool used = false;
  qvcf::SafeCall("IconArrayBase::keyPressEvent", [&] { used = mController && mController->performKeyEquivalent(inEvent); });
  if (used)
    inEvent->accept();
  else
    QWidget::keyPressEvent(inEvent);
}
