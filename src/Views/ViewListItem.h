// A row of a list view: a widget with a controller that turns clicks and drags into selection
// changes of its list, starts drags, and carries its place and visibility for the list's next
// layout. It draws nothing itself; a subclass draws its content and its selection.
#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

#include "Views/ViewListProtocol.h"

class ViewList;

class ViewListItem : public QWidget {
 public:
  // What the current mouse action is doing.
  enum MouseActionState : int {
    kMouseNone = 0,
    kMouseSelectedAlone = 1,
    kMouseOnSelected = 2,
    kMouseIgnoreDrag = 3,
    kMouseDragStarted = 4,
    kMouseToggling = 5,
    kMouseShiftSelecting = 6,
  };

  explicit ViewListItem(QWidget* inParent = nullptr);
  ~ViewListItem() override;

  ViewList* viewList() const { return mViewList; }
  void setViewList(ViewList* inList) { mViewList = inList; }
  ViewListItemProtocol* controller() const { return mController.get(); }
  void setController(std::unique_ptr<ViewListItemProtocol> inController) { mController = std::move(inController); }

  bool selected() const { return mSelected; }
  void setSelected(bool inSelected);
  bool dragHighlight() const { return mDragHighlight; }
  void setDragHighlight(bool inHighlight);

  qint64 destinationIndex() const { return mDestinationIndex; }
  void setDestinationIndex(qint64 inIndex) { mDestinationIndex = inIndex; }
  // 0 shown, 1 hidden, 2 removed by the next layout.
  int destinationIncludeState() const { return mDestinationIncludeState; }
  void setDestinationIncludeState(int inState) { mDestinationIncludeState = inState; }
  int includeState() const { return mIncludeState; }
  void setIncludeState(int inState) { mIncludeState = inState; }
  qint64 tag() const { return mTag; }
  void setTag(qint64 inTag) { mTag = inTag; }
  int MouseActionStateNow() const { return mMouseActionState; }

  void toggleSelected();
  void startShiftSelection();

  // The widget that takes a click at the point: the controller may choose instead of the child
  // under it.
  QWidget* HitTest(const QPoint& inPoint);
  virtual std::optional<QString> typeAheadString();
  void viewListDidChangeFirstResponder();

  // Leaves the selection and the list, lets the controller go, and is deleted (once its own
  // event handling is over, when it is under way).
  void RemoveFromSuperview();

  // The mouse handling, for the events and for tests; inWindowPoint is where the pointer is in
  // the window.
  void HandleMouseDown(UInt64 inModifierFlags, int inClickCount);
  void HandleMouseDragged(const QPoint& inWindowPoint, const QMouseEvent* inEvent);
  void HandleMouseUp(int inClickCount, const QMouseEvent* inEvent);

 protected:
  void mousePressEvent(QMouseEvent* inEvent) override;
  void mouseDoubleClickEvent(QMouseEvent* inEvent) override;
  void mouseMoveEvent(QMouseEvent* inEvent) override;
  void mouseReleaseEvent(QMouseEvent* inEvent) override;

 private:
  ViewList* mViewList = nullptr;  // the list clears it when it goes
  std::unique_ptr<ViewListItemProtocol> mController;
  std::unique_ptr<ViewListItemProtocol> mRetiredController;
  int mIncludeState = 0;
  qint64 mDestinationIndex = 0;
  int mDestinationIncludeState = 0;
  bool mSelected = false;
  bool mDragHighlight = false;
  int mMouseActionState = kMouseNone;
  QPointer<ViewListItem> mSelectionLast;
  QPointer<ViewListItem> mSelectionCameFrom;
  qint64 mTag = 0;
  int mClickCount = 0;
  int mHandlingEvent = 0;
  bool mDeleteWhenDone = false;
};
