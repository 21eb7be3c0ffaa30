// The list's layout pass (the swish) and its dragging, the other half of ViewList.
#include <QDrag>
#include <QDragEnterEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

#include "CFMethods/XAssert.h"
#include "Utility/NSViewExtensions.h"
#include "Utility/VqViewAnimation.h"
#include "Views/ViewList.h"

namespace {

// Drop positions of the rows while a drag is over the list; hidden rows sort last.
constexpr qint64 kHiddenDragIndex = 999999;

}  // namespace

void ViewList::addViewListItem(ViewListItem* inView) {
  if (!inView) return;
  inView->setViewList(nullptr);
  inView->setSelected(false);
  inView->setViewList(this);
  inView->setParent(this);
  inView->raise();
  inView->hide();
  inView->setGeometry(0, 0, width(), inView->height());
  if (QScrollArea* area = EnclosingScrollArea()) {
    QScrollBar* bar = area->verticalScrollBar();
    if (visibleSubviews().size() == 1)
      bar->setSingleStep(inView->height());
    else
      bar->setSingleStep(std::min(bar->singleStep(), inView->height()));
  }
}

void ViewList::swish(bool inAnimate, ViewListItem* inSelectView) {
  if (!inSelectView) return swish(inAnimate, static_cast<const std::vector<ViewListItem*>*>(nullptr));
  const std::vector<ViewListItem*> select{inSelectView};
  swish(inAnimate, &select);
}

void ViewList::swish(bool inAnimate, const std::vector<ViewListItem*>* inSelectViews) {
  std::vector<ViewListItem*> rows = Rows();
  std::stable_sort(rows.begin(), rows.end(), [](const ViewListItem* a, const ViewListItem* b) {
    const bool aGoes = a->destinationIncludeState() == 2, bGoes = b->destinationIncludeState() == 2;
    if (aGoes != bGoes) return aGoes;
    return a->destinationIndex() < b->destinationIndex();
  });
  for (ViewListItem* row : rows) row->raise();

  VqViewAnimationList animations;
  quint64 total = 0;
  for (ViewListItem* row : rows) {
    if (row->destinationIncludeState() != 0) {
      if (!row->isHidden()) {
        VqViewAnimationEntry entry;
        entry.target = row;
        entry.effect = VqViewAnimationEntry::Effect::FadeOut;
        animations.push_back(entry);
      }
      continue;
    }
    const QRect frame(0, static_cast<int>(total), width(), row->height());
    total += static_cast<quint64>(std::max(0, row->height()));
    if (row->isHidden()) {
      row->setGeometry(frame);
      row->show();
      VqViewAnimationEntry entry;
      entry.target = row;
      entry.effect = VqViewAnimationEntry::Effect::FadeIn;
      animations.push_back(entry);
    } else if (row->geometry() != frame) {
      VqViewAnimationEntry entry;
      entry.target = row;
      entry.endFrame = frame;
      animations.push_back(entry);
    }
  }
  mTotalHeight = total;
  VqViewAnimation::AddAnimationsForSlidingToHeight(static_cast<qint64>(total) + 3, this, animations);
  VqViewAnimation::ProcessZXAnimations(animations, inAnimate);
  cleanupAfterAnimation();
  if (inSelectViews) setSelectedViews(*inSelectViews);
}

void ViewList::cleanupAfterAnimation() {
  const std::vector<ViewListItem*> selected = selectedViews();
  bool anyHidden = false;
  std::vector<ViewListItem*> stillVisible;
  for (ViewListItem* row : selected) {
    if (row->isHidden())
      anyHidden = true;
    else
      stillVisible.push_back(row);
  }
  if (anyHidden || selected.size() != mSelectedViews.size()) setSelectedViews(stillVisible);
  for (ViewListItem* row : Rows()) {
    if (row->destinationIncludeState() != 2) continue;
    if (mSelectionAncor == row) mSelectionAncor = nullptr;
    row->RemoveFromSuperview();
  }
}

void ViewList::setDestinationIndeciesForDrag() {
  qint64 next = 1;
  for (ViewListItem* row : Rows()) {
    if (row == mDragDestinationView) continue;
    if (row->isHidden()) {
      row->setDestinationIndex(kHiddenDragIndex);
      row->setDestinationIncludeState(1);
    } else {
      row->setDestinationIndex(next);
      row->setDestinationIncludeState(0);
      next += 2;
    }
  }
}

// Dragging out.

ViewList::DragImage ViewList::MakeDragImage(ViewListItem* inRow) {
  DragImage drag;
  const std::vector<ViewListItem*> selected = selectedViews();
  const auto found = std::find(selected.begin(), selected.end(), inRow);
  if (found == selected.end()) {
    XAssert( false );
    drag.rows = {inRow};
  } else {
    const long i = found - selected.begin();
    const long from = std::max(0L, i - kDragRowsBefore);
    const long to = std::min(static_cast<long>(selected.size()) - 1, i + kDragRowsAfter);
    drag.rows.assign(selected.begin() + from, selected.begin() + to + 1);
  }
  int height = 0, before = 0;
  for (ViewListItem* row : drag.rows) {
    if (row == inRow) before = height;
    height += row->height();
  }
  drag.image = QImage(inRow->width(), std::max(1, height), QImage::Format_ARGB32_Premultiplied);
  drag.image.fill(Qt::transparent);
  QPainter painter(&drag.image);
  painter.setOpacity(0.6);
  int y = 0;
  for (ViewListItem* row : drag.rows) {
    painter.drawImage(QPoint(0, y), ImageWithSubviews(row));
    y += row->height();
  }
  painter.end();
  // The dragged row's own picture lies over the row.
  drag.topLeftInRow = QPoint(0, -before);
  return drag;
}

bool ViewList::viewListItemMouseDragged(ViewListItem* inRow, const QMouseEvent* inEvent) {
  (void)inEvent;
  std::unique_ptr<QMimeData> data = selectionForPasteboard(ViewListPasteboard::Drag);
  if (!data) return false;
  const DragImage image = MakeDragImage(inRow);
  auto* drag = new QDrag(inRow);
  drag->setMimeData(data.release());
  drag->setPixmap(QPixmap::fromImage(image.image));
  drag->setHotSpot(-image.topLeftInRow + inRow->mapFromGlobal(QCursor::pos()));
  Qt::DropActions actions;
  const UInt64 mask = draggingSourceOperationMask(false);
  if (mask & kViewListDragOperationCopy) actions |= Qt::CopyAction;
  if (mask & (kViewListDragOperationMove | kViewListDragOperationDelete)) actions |= Qt::MoveAction;
  const Qt::DropAction done = drag->exec(actions);
  draggedImageEnded(done == Qt::CopyAction   ? kViewListDragOperationCopy
                    : done == Qt::MoveAction ? kViewListDragOperationMove
                                             : kViewListDragOperationNone);
  return true;
}

UInt64 ViewList::draggingSourceOperationMask(bool inLocal) {
  if (mDelegate)
    if (std::optional<UInt64> mask = mDelegate->ViewListDraggingSourceOperationMask(this, inLocal)) return *mask;
  if (!canDeleteSelection()) return kViewListDragOperationCopy;
  return inLocal ? kViewListDragOperationCopy | kViewListDragOperationMove | kViewListDragOperationDelete
                 : kViewListDragOperationCopy | kViewListDragOperationDelete;
}

bool ViewList::ignoreModifierKeysWhileDragging() {
  return mDelegate ? mDelegate->ViewListIgnoreModifierKeysWhileDragging(this).value_or(false) : false;
}

void ViewList::draggedImageEnded(UInt64 inOperation) {
  if (mDelegate) mDelegate->ViewListDragEnded(this, inOperation);
}

// Dropping in.

void ViewList::RemoveHighlight() {
  if (mDragDestinationHighlightedView) mDragDestinationHighlightedView->setDragHighlight(false);
  mDragDestinationHighlightedView = nullptr;
}

UInt64 ViewList::draggingEntered(const ViewListDragInfo& inInfo) {
  mHaveSetupForDragDestinationDisplay = false;
  mCurrentDragIndex2 = 0;
  mCurrentDragOperation = kViewListDragOperationNone;
  RemoveHighlight();
  if (mDelegate)
    if (std::optional<UInt64> operation = mDelegate->ViewListDraggingEntered(this, inInfo))
      mCurrentDragOperation = *operation;
  highlightDragDestination(inInfo, mCurrentDragOperation != kViewListDragOperationNone);
  return mCurrentDragOperation;
}

UInt64 ViewList::draggingUpdated(const ViewListDragInfo& inInfo) {
  if (mDelegate)
    if (std::optional<UInt64> operation = mDelegate->ViewListDraggingUpdated(this, inInfo))
      mCurrentDragOperation = *operation;
  highlightDragDestination(inInfo, mCurrentDragOperation != kViewListDragOperationNone);
  return mCurrentDragOperation;
}

void ViewList::highlightDragDestination(const ViewListDragInfo& inInfo, bool inShow) {
  ViewListItem* placeholder = mDragDestinationView;
  if (!placeholder) {
    if (!inShow) return RemoveHighlight();
    if (!mHaveSetupForDragDestinationDisplay) {
      setDestinationIndeciesForDrag();
      mHaveSetupForDragDestinationDisplay = true;
    }
    ViewListItem* under = viewUnderMouse(inInfo.locationInWindow);
    if (under != mDragDestinationHighlightedView) {
      RemoveHighlight();
      if (under) under->setDragHighlight(true);
      mDragDestinationHighlightedView = under;
    }
    mCurrentDragIndex2 = under ? under->destinationIndex() - 1 : 0;
    return;
  }
  if (!inShow) {
    if (mHaveSetupForDragDestinationDisplay && !placeholder->isHidden()) {
      placeholder->hide();
      placeholder->setDestinationIncludeState(1);
      swish(false);
    }
    return;
  }
  if (!mHaveSetupForDragDestinationDisplay) {
    setDestinationIndeciesForDrag();
    mHaveSetupForDragDestinationDisplay = true;
    placeholder->hide();
    addViewListItem(placeholder);
    placeholder->setDestinationIncludeState(0);
    placeholder->setDestinationIndex(-1);
  }
  ViewListItem* under = viewUnderMouse(inInfo.locationInWindow);
  if (under && under != placeholder) {
    const QPoint point = mapFrom(window(), inInfo.locationInWindow);
    const bool lowerHalf = point.y() >= under->y() + under->height() / 2.0;
    const qint64 position = under->destinationIndex() + (lowerHalf ? 1 : -1);
    mCurrentDragIndex2 = position;
    if (position != placeholder->destinationIndex()) {
      placeholder->setDestinationIndex(position);
      swish(false);
    }
  }
}

void ViewList::draggingExited(const ViewListDragInfo& inInfo) {
  if (mDelegate) mDelegate->ViewListDraggingExited(this, inInfo);
  if (mDragDestinationView && mDragDestinationView->parentWidget() == this) {
    mDragDestinationView->setDestinationIncludeState(2);
    // The list keeps the placeholder for the next drag: it leaves the rows without going.
    mDragDestinationView->setParent(nullptr);
    mDragDestinationView->setViewList(nullptr);
    swish(false);
  }
  RemoveHighlight();
}

bool ViewList::performDragOperation(const ViewListDragInfo& inInfo) {
  if (mDragDestinationView && mDragDestinationView->parentWidget() == this) {
    removeSelectedView(mDragDestinationView);
    mDragDestinationView->setParent(nullptr);
    mDragDestinationView->setViewList(nullptr);
  }
  RemoveHighlight();
  const bool accepted = mDelegate && mDelegate->ViewListPerformDragOperation(this, inInfo, mCurrentDragIndex2 / 2);
  if (!accepted) {
    setDestinationIndeciesForDrag();
    swish(false);
  }
  return accepted;
}

void ViewList::dragEnterEvent(QDragEnterEvent* inEvent) {
  const ViewListDragInfo info{mapTo(window(), inEvent->position().toPoint()), inEvent->mimeData()};
  if (draggingEntered(info) != kViewListDragOperationNone)
    inEvent->acceptProposedAction();
  else
    inEvent->ignore();
}

void ViewList::dragMoveEvent(QDragMoveEvent* inEvent) {
  const ViewListDragInfo info{mapTo(window(), inEvent->position().toPoint()), inEvent->mimeData()};
  if (draggingUpdated(info) != kViewListDragOperationNone)
    inEvent->acceptProposedAction();
  else
    inEvent->ignore();
}

void ViewList::dragLeaveEvent(QDragLeaveEvent* inEvent) {
  (void)inEvent;
  draggingExited(ViewListDragInfo{});
}

void ViewList::dropEvent(QDropEvent* inEvent) {
  const ViewListDragInfo info{mapTo(window(), inEvent->position().toPoint()), inEvent->mimeData()};
  if (performDragOperation(info))
    inEvent->acceptProposedAction();
  else
    inEvent->ignore();
}
