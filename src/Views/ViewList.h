// A vertical list whose rows are whole widgets (ViewListItem), stacked from the top at the
// list's full width, inside a scroll area. It keeps a multiple selection with an anchor, moves
// and extends it from the keyboard, selects by typed text, routes the edit commands to its
// delegate, and lays its rows out in one animated pass (Swish): an owner gives each row a
// destination index and include state and asks the list to swish. Rows can be dragged out and
// dropped in through the delegate, which decides what a drag carries and what a drop does.
//
// Modifier flags are AppKit's (command 0x100000 = Super, option 0x80000 = Alt, shift 0x20000).
#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <vector>

#include "Utility/TypeAhead.h"
#include "Views/ViewListItem.h"
#include "Views/ViewListProtocol.h"

class QScrollArea;

class ViewList : public QWidget {
 public:
  // The keys the list acts on, as the characters AppKit gives them.
  enum : UniChar {
    kUpArrowCharacter = 0xF700,
    kDownArrowCharacter = 0xF701,
    kLeftArrowCharacter = 0xF702,
    kRightArrowCharacter = 0xF703,
    kHomeCharacter = 0xF729,
    kEndCharacter = 0xF72B,
    kDeleteForwardCharacter = 0xF728,
    kPageUpCharacter = 0xF72C,
    kPageDownCharacter = 0xF72D,
  };
  enum : UInt64 {
    kShiftFlag = 0x20000,
    kControlFlag = 0x40000,
    kOptionFlag = 0x80000,
    kCommandFlag = 0x100000,
  };
  // The rows shown in a drag image, before and after the dragged one.
  static constexpr int kDragRowsBefore = 40;
  static constexpr int kDragRowsAfter = 39;

  explicit ViewList(QWidget* inParent = nullptr);
  // Follows the width of the scroll area's viewport it is shown in.
  void TrackWidthOf(QWidget* inViewport);
  ~ViewList() override;

  // A key event's modifiers and first character as the list reads them.
  static UInt64 ModifierFlags(Qt::KeyboardModifiers inModifiers);
  static UniChar CharacterIgnoringModifiers(const QKeyEvent& inEvent);

  ViewListProtocol* delegate() const { return mDelegate; }
  void setDelegate(ViewListProtocol* inDelegate) { mDelegate = inDelegate; }
  bool allowMultipleSelections() const { return mAllowMultipleSelections; }
  void setAllowMultipleSelections(bool inAllow) { mAllowMultipleSelections = inAllow; }
  bool viewIsFirstResponder() const { return mViewIsFirstResponder; }
  void setViewIsFirstResponder(bool inFirst) { mViewIsFirstResponder = inFirst; }
  quint64 totalHeight() const { return mTotalHeight; }

  // Rows. Positions count the visible rows only unless hidden rows are allowed.
  std::vector<ViewListItem*> Rows() const;
  std::vector<ViewListItem*> visibleSubviews() const;
  ViewListItem* viewAtIndex(size_t inIndex, bool inAllowingHidden) const;
  ViewListItem* firstViewAllowingHidden(bool inAllowingHidden) const;
  ViewListItem* lastViewAllowingHidden(bool inAllowingHidden) const;
  ViewListItem* viewBeforeView(ViewListItem* inView, bool inAllowingHidden) const;
  ViewListItem* viewAfterView(ViewListItem* inView, bool inAllowingHidden) const;
  ViewListItem* viewUnderMouse(const QPoint& inWindowPoint) const;
  std::vector<ViewListItemProtocol*> subviewControllers() const;
  std::vector<ViewListItemProtocol*> visibleSubviewControllers() const;
  std::vector<ViewListItemProtocol*> selectedViewControllers() const;
  void showViewListItem(ViewListItem* inView);
  void scrollHome();
  void scrollEnd();

  // Selection.
  size_t countOfSelectedViews() const { return mSelectedViews.size(); }
  ViewListItem* singleSelectedView() const;
  // In display order.
  std::vector<ViewListItem*> selectedViews() const;
  // As the selection was set.
  const std::vector<QPointer<ViewListItem>>& SelectionAsKept() const { return mSelectedViews; }
  void setSelectedViews(const std::vector<ViewListItem*>& inViews);
  void setSingleSelectedView(ViewListItem* inView);
  void addSelectedView(ViewListItem* inSelectedView);
  void removeSelectedView(ViewListItem* inSelectedView);
  void setSelectedViewsBetweenView(ViewListItem* inAnchor, ViewListItem* inOther);
  ViewListItem* selectionAncor();
  void setSelectionAncor(ViewListItem* inAnchor) { mSelectionAncor = inAnchor; }
  void validateSelectionAncor();
  void deferDidSetSelection();
  void releaseDeferDidSetSelection();

  bool moveSelectionUp(bool inUp, bool inAlot, bool inExtending);
  bool moveSelectionUp();
  bool moveSelectionDown();
  bool moveSelectionTo(size_t inIndex);
  bool moveSelectionToFirst();
  bool moveSelectionToLast();

  // Keys and commands. HandleKeyDown answers whether the list or its delegate took the key.
  bool HandleKeyDown(const QKeyEvent& inEvent);
  bool canTypeAhead();
  bool canDeleteSelection();
  void deleteSelection();
  bool canCopySelection();
  void copy();
  bool canCutSelection();
  void cut();
  bool canPasteSelection();
  void paste();
  bool canSelectAll() const;
  void selectAll();
  bool canDuplicateSelection();
  void duplicate();
  std::unique_ptr<QMimeData> selectionForPasteboard(ViewListPasteboard inPasteboard);
  const TypeAhead& TypeAheadState() const { return mTypeAhead; }

  // Layout.
  void addViewListItem(ViewListItem* inView);
  void swish(bool inAnimate, const std::vector<ViewListItem*>* inSelectViews = nullptr);
  void swish(bool inAnimate, ViewListItem* inSelectView);
  void cleanupAfterAnimation();
  void setDestinationIndeciesForDrag();

  // Dragging out: sent by a row dragged after a plain click; whether a drag started.
  bool viewListItemMouseDragged(ViewListItem* inRow, const QMouseEvent* inEvent);
  // The picture a drag of the row shows, the rows kept, and where its top-left corner lies in
  // the row's coordinates.
  struct DragImage {
    QImage image;
    std::vector<ViewListItem*> rows;
    QPoint topLeftInRow;
  };
  DragImage MakeDragImage(ViewListItem* inRow);
  UInt64 draggingSourceOperationMask(bool inLocal);
  bool ignoreModifierKeysWhileDragging();
  void draggedImageEnded(UInt64 inOperation);

  // Dropping in.
  UInt64 draggingEntered(const ViewListDragInfo& inInfo);
  UInt64 draggingUpdated(const ViewListDragInfo& inInfo);
  void draggingExited(const ViewListDragInfo& inInfo);
  bool performDragOperation(const ViewListDragInfo& inInfo);
  void highlightDragDestination(const ViewListDragInfo& inInfo, bool inShow);
  ViewListItem* dragDestinationView() const { return mDragDestinationView; }
  void setDragDestinationView(ViewListItem* inView) { mDragDestinationView = inView; }
  qint64 CurrentDragIndex2() const { return mCurrentDragIndex2; }

 protected:
  void keyPressEvent(QKeyEvent* inEvent) override;
  // Rows keep the list's width; a list inside a scroll area keeps the viewport's.
  void resizeEvent(QResizeEvent* inEvent) override;
  bool eventFilter(QObject* inWatched, QEvent* inEvent) override;
  void focusInEvent(QFocusEvent* inEvent) override;
  void focusOutEvent(QFocusEvent* inEvent) override;
  void dragEnterEvent(QDragEnterEvent* inEvent) override;
  void dragMoveEvent(QDragMoveEvent* inEvent) override;
  void dragLeaveEvent(QDragLeaveEvent* inEvent) override;
  void dropEvent(QDropEvent* inEvent) override;

 private:
  void sendDidChangeResponder();
  void SendDidSetSelection();
  bool IsRow(const ViewListItem* inView) const;
  QScrollArea* EnclosingScrollArea() const;
  void RemoveHighlight();

  bool mAllowMultipleSelections = false;
  bool mViewIsFirstResponder = false;
  ViewListProtocol* mDelegate = nullptr;
  quint64 mTotalHeight = 0;
  std::vector<QPointer<ViewListItem>> mSelectedViews;
  QPointer<ViewListItem> mDragDestinationView;
  UInt64 mCurrentDragOperation = kViewListDragOperationNone;
  qint64 mCurrentDragIndex2 = 0;
  bool mHaveSetupForDragDestinationDisplay = false;
  QPointer<ViewListItem> mDragDestinationHighlightedView;
  bool mDeferDidSetSelection = false;
  bool mNeedDeferedSetSelection = false;
  bool mNeedDidChangeFirstResponder = false;
  TypeAhead mTypeAhead;
  QPointer<ViewListItem> mSelectionAncor;
};
