#include "Views/ViewListItem.h"

#include <QMouseEvent>

#include "Views/ViewList.h"

namespace {

// Counts the row's own event handling, so that a removal meanwhile waits for its end.
struct Handling {
  explicit Handling(int& ioDepth) : depth(ioDepth) { ++depth; }
  ~Handling() { --depth; }
  int& depth;
};

}  // namespace

ViewListItem::ViewListItem(QWidget* inParent) : QWidget(inParent) {}

ViewListItem::~ViewListItem() = default;

void ViewListItem::setSelected(bool inSelected) {
  if (mSelected == inSelected) return;
  mSelected = inSelected;
  update();
}

void ViewListItem::setDragHighlight(bool inHighlight) {
  if (mDragHighlight == inHighlight) return;
  mDragHighlight = inHighlight;
  update();
}

void ViewListItem::toggleSelected() {
  if (!mViewList) return;
  if (mSelected)
    mViewList->removeSelectedView(this);
  else
    mViewList->addSelectedView(this);
}

void ViewListItem::startShiftSelection() {
  mMouseActionState = kMouseShiftSelecting;
  if (!mViewList) return;
  mViewList->setFocus(Qt::MouseFocusReason);
  if (ViewListItem* anchor = mViewList->selectionAncor()) {
    mViewList->setSelectedViewsBetweenView(anchor, this);
    mSelectionLast = anchor;
  } else {
    mViewList->setSingleSelectedView(this);
    mSelectionLast = this;
  }
}

QWidget* ViewListItem::HitTest(const QPoint& inPoint) {
  QWidget* hit = childAt(inPoint);
  if (!hit && rect().contains(inPoint)) hit = this;
  if (mController && isVisible())
    if (std::optional<QWidget*> chosen = mController->ViewListItemHitTest(inPoint, hit)) return *chosen;
  return hit;
}

std::optional<QString> ViewListItem::typeAheadString() {
  return mController ? mController->ViewListItemTypeAheadString() : std::nullopt;
}

void ViewListItem::viewListDidChangeFirstResponder() {
  if (mController) mController->ViewListItemViewListDidChangeFirstResponder();
}

void ViewListItem::RemoveFromSuperview() {
  if (mViewList) mViewList->removeSelectedView(this);
  mViewList = nullptr;
  std::unique_ptr<ViewListItemProtocol> controller = std::move(mController);
  hide();
  setParent(nullptr);
  if (mHandlingEvent > 0) {
    // The controller may be the one whose call led here.
    mRetiredController = std::move(controller);
    deleteLater();
  } else {
    delete this;
  }
}

void ViewListItem::HandleMouseDown(UInt64 inModifierFlags, int inClickCount) {
  mMouseActionState = kMouseNone;
  if (!mViewList) return;
  mViewList->deferDidSetSelection();
  if (inModifierFlags & ViewList::kCommandFlag) {
    if (inClickCount != 1) return;
    mMouseActionState = kMouseToggling;
    mViewList->setFocus(Qt::MouseFocusReason);
    toggleSelected();
    if (mSelected) mViewList->setSelectionAncor(this);
    mSelectionLast = this;
    mSelectionCameFrom = nullptr;
  } else if ((inModifierFlags & ViewList::kShiftFlag) && mViewList->allowMultipleSelections()) {
    if (inClickCount == 1) startShiftSelection();
  } else {
    mViewList->setFocus(Qt::MouseFocusReason);
    if (!mSelected) {
      mViewList->setSingleSelectedView(this);
      mMouseActionState = kMouseSelectedAlone;
    } else {
      mMouseActionState = kMouseOnSelected;
    }
  }
}

void ViewListItem::HandleMouseDragged(const QPoint& inWindowPoint, const QMouseEvent* inEvent) {
  if (!mViewList) return;
  switch (mMouseActionState) {
    case kMouseToggling: {
      ViewListItem* under = mViewList->viewUnderMouse(inWindowPoint);
      if (!under) {
        mSelectionLast = nullptr;
        mSelectionCameFrom = nullptr;
        return;
      }
      if (under == mSelectionLast) return;
      // Back onto the row before: the row left is toggled back as well.
      if (under == mSelectionCameFrom && mSelectionLast) mSelectionLast->toggleSelected();
      mSelectionCameFrom = mSelectionLast;
      mSelectionLast = under;
      under->toggleSelected();
      return;
    }
    case kMouseShiftSelecting: {
      ViewListItem* under = mViewList->viewUnderMouse(inWindowPoint);
      if (!under || under == mSelectionLast) return;
      mSelectionLast = under;
      if (ViewListItem* anchor = mViewList->selectionAncor()) mViewList->setSelectedViewsBetweenView(anchor, under);
      return;
    }
    case kMouseSelectedAlone:
    case kMouseOnSelected:
      if (mViewList->viewListItemMouseDragged(this, inEvent)) {
        mMouseActionState = kMouseDragStarted;
        mViewList->releaseDeferDidSetSelection();
      } else if (mMouseActionState == kMouseSelectedAlone) {
        startShiftSelection();
        HandleMouseDragged(inWindowPoint, inEvent);
      } else {
        mMouseActionState = kMouseIgnoreDrag;
      }
      return;
    default:
      return;
  }
}

void ViewListItem::HandleMouseUp(int inClickCount, const QMouseEvent* inEvent) {
  if (!mViewList) return;
  mViewList->releaseDeferDidSetSelection();
  if ((mMouseActionState == kMouseSelectedAlone || mMouseActionState == kMouseOnSelected) && inClickCount == 2 &&
      mController && inEvent)
    mController->ViewListItemDidDoubleClick(*inEvent);
}

void ViewListItem::mousePressEvent(QMouseEvent* inEvent) {
  if (inEvent->button() != Qt::LeftButton) return QWidget::mousePressEvent(inEvent);
  Handling handling(mHandlingEvent);
  mClickCount = 1;
  HandleMouseDown(ViewList::ModifierFlags(inEvent->modifiers()), 1);
}

void ViewListItem::mouseDoubleClickEvent(QMouseEvent* inEvent) {
  if (inEvent->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(inEvent);
  Handling handling(mHandlingEvent);
  mClickCount = 2;
  HandleMouseDown(ViewList::ModifierFlags(inEvent->modifiers()), 2);
}

void ViewListItem::mouseMoveEvent(QMouseEvent* inEvent) {
  if (!(inEvent->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(inEvent);
  Handling handling(mHandlingEvent);
  HandleMouseDragged(mapTo(window(), inEvent->position().toPoint()), inEvent);
}

void ViewListItem::mouseReleaseEvent(QMouseEvent* inEvent) {
  if (inEvent->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(inEvent);
  Handling handling(mHandlingEvent);
  HandleMouseUp(mClickCount, inEvent);
}
