// The cover flow: a row of item images in perspective with their reflections, the selected one
// facing the viewer in the middle with its name below, the row gliding to a new selection. The selection stops at
// the first and the last item. A click on a side tile selects it, a click on the selected tile
// asks for the item menu, a double click or Return activates; every key goes to the owner first.
// A press on the scroll bar's track moves the knob under the pointer, and the knob then selects as
// it is dragged.
#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "CoreFoundation/RunLoop.h"
#include "Views/CoverFlowLayout.h"
#include "Views/CoverFlowScrollbar.h"
#include "Views/CoverFlowTileCache.h"

class CoverFlowContent;

class CoverFlowView : public QWidget {
 public:
  // How quickly the row closes on the selection: nearly there after a quarter of a second.
  static constexpr double kGlideRate = 14;

  explicit CoverFlowView(QWidget* inParent = nullptr);
  ~CoverFlowView() override;

  // The content is the owner's; NULL shows nothing. Either call reads the count again, forgets
  // the tiles made and keeps the selection inside the content.
  void setContent(CoverFlowContent* inContent);
  void ReloadContent();
  int Count() const { return mCount; }

  int selectionIndex() const { return mSelection; }
  // An index outside the content is ignored. The row glides there.
  void setSelectionIndex(int inIndex);
  // The same, the row standing there at once (a view that opens on its selection).
  void JumpToIndex(int inIndex);

  void setItemSize(const QSizeF& inSize);
  void setShowsLabels(bool inShows);
  void setShowsScrollbar(bool inShows);
  // The view height that shows items of that height whole, with the chrome that is shown.
  double requiredHeightForItemHeight(double inItemHeight) const;

  // Sent after the user changed the selection (a click, a key, the wheel, the scroll bar); not
  // after setSelectionIndex.
  void SetSelectionChangedAction(std::function<void()> inAction) { mSelectionChanged = std::move(inAction); }
  // A double click or Return.
  void SetActivationAction(std::function<void()> inAction) { mActivated = std::move(inAction); }
  // A click on the selected tile, with the press.
  void SetContextualMenuAction(std::function<void(const QMouseEvent&)> inAction) { mMenu = std::move(inAction); }
  // Sees every key first; true when it used it.
  void SetKeyEquivalentAction(std::function<bool(QKeyEvent*)> inAction) { mKeyEquivalent = std::move(inAction); }

  // Where the row stands, fractional while it glides, and what it draws there.
  double Position() const { return mPosition; }
  CoverFlowLayout Layout() const;
  // The scroll bar as it stands for the selection; drawn and clicked only while showsScrollbar.
  CoverFlowScrollbar Scrollbar() const;
  // The item whose tile is under the point, the nearest tile winning; -1 for none.
  int TileAt(const QPointF& inPoint) const;
  const CoverFlowTileCache& Tiles() const { return mTiles; }

 protected:
  void paintEvent(QPaintEvent* inEvent) override;
  // The view draws no focus: gaining or losing it (as the HUD's keyboard grab gives it) needs no
  // second painting.
  void focusInEvent(QFocusEvent*) override {}
  void focusOutEvent(QFocusEvent*) override {}
  void mousePressEvent(QMouseEvent* inEvent) override;
  void mouseMoveEvent(QMouseEvent* inEvent) override;
  void mouseReleaseEvent(QMouseEvent* inEvent) override;
  void mouseDoubleClickEvent(QMouseEvent* inEvent) override;
  void wheelEvent(QWheelEvent* inEvent) override;
  void keyPressEvent(QKeyEvent* inEvent) override;
  // Tab is a switcher's key, never a move of the focus.
  bool focusNextPrevChild(bool) override { return false; }

 private:
  void UserSelects(int inIndex);
  void StartGlide();
  void Glide();
  // True when the press was on the scroll bar, which then follows the pointer until the release.
  bool PressScrollbar(const QPointF& inPoint);
  // The tiles and the label of the tile in the middle.
  void DrawRow(QPainter& inPainter);
  // A tile between the middle and the sides, turned as it stands at this moment.
  void DrawTurning(QPainter& inPainter, const QImage& inTile, const QTransform& inTransform, double inTileSide,
                   double inRatio);
  void OpenMenu();

  CoverFlowContent* mContent = nullptr;
  int mCount = 0;
  int mSelection = 0;
  double mPosition = 0;
  double mLastGlide = 0;
  CoverFlowOptions mOptions;
  CoverFlowTileCache mTiles;
  // Where the turning tiles are drawn before they are copied into the view: kept from frame to frame.
  QImage mTurning;
  // While the knob is dragged: where on the knob it was taken, from the knob's left edge.
  std::optional<double> mKnobHold;
  qvcf::RunLoopTimer mGlideTimer;
  // A click on the selected tile waits out the double-click interval before it is the menu.
  qvcf::RunLoopTimer mMenuTimer;
  std::unique_ptr<QMouseEvent> mMenuPress;
  int mWheelAngle = 0;
  std::function<void()> mSelectionChanged;
  std::function<void()> mActivated;
  std::function<void(const QMouseEvent&)> mMenu;
  std::function<bool(QKeyEvent*)> mKeyEquivalent;
};
