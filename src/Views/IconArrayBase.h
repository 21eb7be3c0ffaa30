// The behaviour shared by the icon-array views: the selection moves, the mouse (rollover, a
// click that commits, a press held or dragged that opens the item menu), the scroll wheel, the
// highlight, the icon with its badges, and the window of lines shown when the items do not fit.
// The subclasses lay the items out. Geometry is in the view's own coordinates, y upwards from its
// lower edge; QtRect converts it for painting and hit testing. The look (colours, the context
// bracket, the name capsule) comes from the controller's HUDDrawing.
#pragma once

#include <QPoint>
#include <QRectF>
#include <QSizeF>
#include <QWidget>
#include <memory>

#include "CoreFoundation/RunLoop.h"
#include "XCAF/XIcon.h"

class IconArrayController;

class IconArrayBase : public QWidget {
 public:
  // The smallest cell a layout gives an item, however many items must fit: a 16-point icon.
  static constexpr double kMinimumCell = 24.0;
  // How long a press on an item waits before it becomes the item menu.
  static constexpr double kPressAndHoldDelay = 0.5;

  explicit IconArrayBase(QWidget* inParent = nullptr);
  ~IconArrayBase() override;

  IconArrayController* controller() const { return mController; }
  // NULL detaches the view: it then draws nothing and ignores the mouse.
  void setController(IconArrayController* inController);
  // Truncated to whole points.
  void setIconSize(float inSize);
  void setEnableMouseRollober(bool inEnable) { mDisableMouseRollover = !inEnable; }
  // After the controller rebuilt its list: the item that now lies under a resting pointer is
  // not selected by the next mouse move.
  void Rebuilt();

  void AdvanceSelection();
  void RetreatSelection();
  virtual void MoveSelectionLeft();
  virtual void MoveSelectionRight();
  virtual void MoveSelectionUp();
  virtual void MoveSelectionDown();

  // The bounds less 28 points left, right and bottom and 2 at the top.
  QRectF WorkingBounds() const;
  // The size the view wants within the available size, margins included. It also lays the view
  // out, so the controller asks for it after every change of the item count.
  QSizeF GetDesiredSizeForAvailableSize(const QSizeF& inAvailable);

  // An item's cell; an empty rectangle for an item outside the lines shown.
  virtual QRectF ItemRect(int inIndex) const;
  // The item under the point (Qt coordinates of the view), -1 for none.
  int FindMouseLocation(const QPointF& inQtPoint) const;
  // An item is pressed: the views draw the pressed look.
  bool mouseIn() const { return mMouseDownEvent != nullptr; }

  // The first item shown and how many are, in item order.
  int FirstShownItem() const;
  int ShownItemCount() const;

  static XIcon GetCloseIcon();
  static XIcon GetStopIcon();
  static XIcon GetKillIcon();
  static XIcon GetStartIcon();
  static XIcon GetQuestionIcon();
  static XIcon GetMinimizeIcon();

 protected:
  virtual QSizeF SubclassGetDesiredSizeForAvailableSize(const QSizeF& inAvailable);
  virtual void DrawItem(QPainter& ioPainter, int inIndex);
  virtual void DrawEmptyMessage(QPainter& ioPainter);
  // The line (row, or column of the single row) that holds the item, and how many lines the
  // items fill.
  virtual int LineOfItem(int inIndex) const;
  virtual int LineCount() const;

  // The icon into the cell, dimmed when disabled, with its badges.
  void DrawIcon(QPainter& ioPainter, int inIndex, const QRectF& inCell);
  // The rounded highlight of the selected item, in the pressed look while it is pressed.
  void DrawSelectionHighlight(QPainter& ioPainter, const QRectF& inRect);
  void DrawName(QPainter& ioPainter, const QString& inName, double inLeft, double inMid, double inRight,
                double inBottom, bool inSelected, bool inDown);
  // A rectangle of the view's bottom-left geometry as the widget's top-left one.
  QRectF QtRect(const QRectF& inRect) const;
  int SelectionIndex() const;
  int ItemCount() const;
  // Set by the subclass's layout: how many lines fit; the window then scrolls by lines.
  void SetLinesThatFit(int inLines) { mLinesThatFit = inLines; }
  int ShownLineCount() const;
  // The position of the item's line inside the window of lines shown.
  int ShownLineOfItem(int inIndex) const { return LineOfItem(inIndex) - mFirstShownLine; }

  int mProxySize = 0;

  void paintEvent(QPaintEvent* inEvent) override;
  // The view draws no focus: gaining or losing it (as the HUD's keyboard grab gives it) needs no
  // second painting.
  void focusInEvent(QFocusEvent*) override {}
  void focusOutEvent(QFocusEvent*) override {}
  void mouseMoveEvent(QMouseEvent* inEvent) override;
  void mousePressEvent(QMouseEvent* inEvent) override;
  void mouseReleaseEvent(QMouseEvent* inEvent) override;
  void wheelEvent(QWheelEvent* inEvent) override;
  void keyPressEvent(QKeyEvent* inEvent) override;
  // Tab is a switcher's key, never a move of the focus.
  bool focusNextPrevChild(bool inNext) override;

 private:
  void MouseMoved(const QPointF& inPoint);
  void MouseDragged(const QMouseEvent& inEvent);
  void popup();
  // Scrolls the window of lines just far enough to show the selected item.
  void ShowSelectedLine();
  void Select(int inIndex);

  int mMouseLocation = -1;  // -1 no item, -2 the list was just rebuilt
  std::unique_ptr<QMouseEvent> mMouseDownEvent;
  bool mDisableMouseRollover = false;
  IconArrayController* mController = nullptr;
  qvcf::RunLoopTimer mPopupTimer;
  int mLinesThatFit = 1 << 20;  // every line, until a layout says otherwise
  int mFirstShownLine = 0;
  QPoint mWheelAngle;  // eighths of a degree not yet turned into a move
};
