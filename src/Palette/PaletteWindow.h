// The window of a palette: one painted top-level whose parts (content, title bar, close button,
// title, editor button, background, entry matrix, icon) are rectangles, each in the part that
// holds it and each with its own scale, so that one transform both paints a part and finds what
// the pointer is over, and one repaint draws a whole frame of an animation.
//
// It is a tool window that never takes the focus: an override-redirect window, which the window
// manager neither focuses nor places, which shows on every desktop, and which openbox keeps above
// the windows it manages. A click on it leaves the front application in front, so the macro it
// runs acts there. The window moves itself when dragged by anything but an entry or a button.
#pragma once

#include <QIcon>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <array>
#include <vector>

#include "CoreGraphics/CGGeometry.h"
#include "Palette/PaletteForm.h"

class BasePaletteController;

namespace qvpalette {

struct PartState {
  CGRect frame;        // in the enclosing part's unscaled coordinates, bottom-left
  CGSize scale{1, 1};  // pixels per unit of the part's own coordinates
  bool hidden = false;
  int superview = kPartContent;
};

struct MatrixRow {
  QString title;
  QIcon image;
};

}  // namespace qvpalette

class PaletteWindow : public QWidget {
 public:
  static constexpr double kDefaultRadius = 9.0;

  explicit PaletteWindow(BasePaletteController* inController);
  ~PaletteWindow() override;

  // The window frame in bottom-left screen coordinates of the first screen.
  CGRect Frame() const;
  void SetFrame(const CGRect& inFrame);

  qvpalette::PartState& Part(int inIndex) { return mParts[inIndex]; }
  const qvpalette::PartState& Part(int inIndex) const { return mParts[inIndex]; }
  // Where the part lies in the window, bottom-left window coordinates, scale included.
  CGRect PartRectInWindow(int inIndex) const;
  bool PartShown(int inIndex) const;
  // Lays the parts out as the form's own resizing does: every part keeps its margins, the
  // buttons stay in their corners, the title bar at the top. Used while no animation places them.
  void LayOutLikeForm();

  // The entries, drawn one per row from the top.
  std::vector<qvpalette::MatrixRow>& Rows() { return mRows; }
  const std::vector<qvpalette::MatrixRow>& Rows() const { return mRows; }
  CGSize CellSize() const { return mCellSize; }
  void SetCellSize(const CGSize& inSize) { mCellSize = inSize; }
  CGSize CellPadding() const { return mCellPadding; }
  void SetCellPadding(const CGSize& inPadding) { mCellPadding = inPadding; }
  // One cell's size for its title: the text, 24 for the icon and margins, twice the padding.
  CGSize CellSizeForTitle(const QString& inTitle) const;
  int SelectedRow() const { return mSelectedRow; }
  void SelectRow(int inRow);
  bool RowHighlighted() const { return mHighlighted; }
  // The row under a point in window pixels (top-left), or -1.
  int RowAtPoint(const QPointF& inPoint) const;
  // The part under a point in window pixels (top-left): the topmost shown part, or -1.
  int PartAtPoint(const QPointF& inPoint) const;

  double Radius() const { return mRadius; }
  void SetRadius(double inRadius);

  // Reports the pointer entering the background and leaving the window to the controller,
  // only while on; turning it on checks where the pointer is at once.
  void EnableTracking(bool inEnable);
  bool TrackingEnabled() const { return mTracking; }

  // Mouse handling, also driven by tests: a press, drags and a release at window points.
  void PressAt(const QPointF& inPoint, Qt::KeyboardModifiers inModifiers);
  void DragTo(const QPointF& inPoint);
  void ReleaseAt(const QPointF& inPoint, Qt::KeyboardModifiers inModifiers);
  // Where the pointer is, in window pixels; reports as tracking does.
  void PointerAt(const QPointF& inPoint);
  void PointerLeft();

  void CloseWindowNow();

 protected:
  void paintEvent(QPaintEvent* inEvent) override;
  void mousePressEvent(QMouseEvent* inEvent) override;
  void mouseMoveEvent(QMouseEvent* inEvent) override;
  void mouseReleaseEvent(QMouseEvent* inEvent) override;
  void leaveEvent(QEvent* inEvent) override;
  void moveEvent(QMoveEvent* inEvent) override;
  void resizeEvent(QResizeEvent* inEvent) override;

 private:
  QRectF WidgetRect(const CGRect& inWindowRect) const;
  void PaintPart(QPainter& inPainter, int inIndex, const QRectF& inBounds);
  void PaintMatrix(QPainter& inPainter, const QRectF& inBounds);
  void UpdateShape();

  BasePaletteController* mController;
  std::array<qvpalette::PartState, qvpalette::kPartCount> mParts;
  std::vector<qvpalette::MatrixRow> mRows;
  CGSize mCellSize{1, 20};
  CGSize mCellPadding{0, 0};
  int mSelectedRow = -1;
  bool mHighlighted = false;
  double mRadius = kDefaultRadius;
  bool mTracking = false;
  bool mInsideBody = false;
  // The press being followed: an entry's row, a button, or a drag of the window.
  enum class Press { None, Row, Close, Launch, Drag } mPress = Press::None;
  int mPressedPart = -1;
  QPointF mDragOffset;
  bool mMoved = false;
};
