// What a list view asks of its delegate and of its rows' controllers. Every method is optional:
// the defaults stand for a method the delegate does not have. A "Can" question answered with
// nullopt means the delegate has neither the question nor the command it guards.
#pragma once

#include <QMimeData>
#include <QPoint>
#include <QString>
#include <memory>
#include <optional>

#include "CoreFoundation/CFBase.h"

class QKeyEvent;
class QMouseEvent;
class QWidget;
class ViewList;

// The AppKit drag operations the list speaks of.
enum : UInt64 {
  kViewListDragOperationNone = 0,
  kViewListDragOperationCopy = 1,
  kViewListDragOperationMove = 16,
  kViewListDragOperationDelete = 32,
};

// Where the selection is written: the clipboard (copy) or the data of a drag.
enum class ViewListPasteboard { General, Drag };

// A drag over the list: where the pointer is, in the list's window, and what it carries.
struct ViewListDragInfo {
  QPoint locationInWindow;
  const QMimeData* data = nullptr;
};

class ViewListProtocol {
 public:
  virtual void ViewListDidSetSelection(ViewList*) {}
  virtual void ViewListDidChangeFirstResponder(ViewList*) {}
  // Every key-down, first; true when handled.
  virtual bool ViewListDidKeyDown(ViewList*, const QKeyEvent&) { return false; }
  virtual bool ViewListCanTypeSelect(ViewList*) { return true; }
  virtual std::optional<bool> ViewListCanDeleteSelection(ViewList*) { return std::nullopt; }
  virtual void ViewListDeleteSelection(ViewList*) {}
  virtual std::optional<bool> ViewListCanCopySelection(ViewList*) { return std::nullopt; }
  // The selection written for the pasteboard, or NULL.
  virtual std::unique_ptr<QMimeData> ViewListSelectionForPasteboard(ViewList*, ViewListPasteboard) { return nullptr; }
  virtual std::optional<bool> ViewListCanPasteSelection(ViewList*) { return std::nullopt; }
  virtual void ViewListPasteSelection(ViewList*) {}
  virtual std::optional<bool> ViewListCanDuplicateSelection(ViewList*) { return std::nullopt; }
  virtual void ViewListDuplicateSelection(ViewList*) {}

  // Dragging.
  virtual std::optional<UInt64> ViewListDraggingSourceOperationMask(ViewList*, bool /*inLocal*/) { return std::nullopt; }
  virtual std::optional<bool> ViewListIgnoreModifierKeysWhileDragging(ViewList*) { return std::nullopt; }
  virtual void ViewListDragEnded(ViewList*, UInt64 /*inOperation*/) {}
  virtual std::optional<UInt64> ViewListDraggingEntered(ViewList*, const ViewListDragInfo&) { return std::nullopt; }
  virtual std::optional<UInt64> ViewListDraggingUpdated(ViewList*, const ViewListDragInfo&) { return std::nullopt; }
  virtual void ViewListDraggingExited(ViewList*, const ViewListDragInfo&) {}
  // Required of a delegate that accepts drops: the drop at a gap between the visible rows.
  virtual bool ViewListPerformDragOperation(ViewList*, const ViewListDragInfo&, qint64 /*inPosition*/) { return false; }

 protected:
  ~ViewListProtocol() = default;
};

// A row's controller, owned by its row.
class ViewListItemProtocol {
 public:
  virtual ~ViewListItemProtocol() = default;
  virtual bool ViewListItemDidKeyDown(const QKeyEvent&) { return false; }
  virtual std::optional<QString> ViewListItemTypeAheadString() { return std::nullopt; }
  virtual void ViewListItemViewListDidChangeFirstResponder() {}
  virtual void ViewListItemDidDoubleClick(const QMouseEvent&) {}
  // The widget that takes a click at the point (in the row's coordinates), given the one under it;
  // nullopt leaves the choice to the row.
  virtual std::optional<QWidget*> ViewListItemHitTest(const QPoint&, QWidget* /*inHitView*/) { return std::nullopt; }
};
