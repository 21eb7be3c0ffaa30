// What the program switcher's views show, answered from its controller: the entries' names, their
// icons from the application icon cache at the action's icon size, their marks as badges and the
// dimmed look of hidden or not running ones; the selection, the commit, the keys and the menu go
// back to the controller. The icon arrays and the cover flow both read it.
#pragma once

#include "Views/CoverFlowContent.h"
#include "Views/IconArrayController.h"
#include "Views/IconArrayDrawing.h"

class HUDDrawing;
class PSHUDController;

class PSViewDataSource : public IconArrayController, public CoverFlowContent {
 public:
  explicit PSViewDataSource(PSHUDController& inController);
  ~PSViewDataSource() override;

  // IconArrayController
  int Count() override;
  int selectionIndex() override;
  void setSelectionIndex(int inIndex) override;
  QString nameAtIndex(int inIndex) override;
  XIcon iconAtIndex(int inIndex) override;
  bool disabledAtIndex(int inIndex) override;
  bool closeAtIndex(int) override { return false; }
  bool stopAtIndex(int inIndex) override;
  bool killAtIndex(int inIndex) override;
  bool startAtIndex(int inIndex) override;
  bool questionAtIndex(int inIndex) override;
  bool minimizeAtIndex(int) override { return false; }
  QString emptyMessage() override;
  void openContextualMenu(const QMouseEvent& inEvent) override;
  bool performKeyEquivalent(QKeyEvent* inEvent) override;
  void CommitChangesAndClose() override;
  IconArrayDrawing& drawing() override { return mDrawing; }

  // CoverFlowContent
  int CoverFlowCount() override { return Count(); }
  QIcon CoverFlowImageAtIndex(int inIndex) override;
  QString CoverFlowNameAtIndex(int inIndex) override { return nameAtIndex(inIndex); }

 private:
  // The icon arrays' look, drawn by the controller's drawing object in the action's colour.
  class Drawing : public IconArrayDrawing {
   public:
    explicit Drawing(PSHUDController& inController) : mController(inController) {}
    void SaveContext(QPainter& ioPainter) override;
    void RestoreContext(QPainter& ioPainter) override;
    QColor SelectedBackgroundColorDown(bool inDown) override;
    QColor SelectedOutlineColorDown(bool inDown) override;
    double GetProgramSwitcherNameWidth(const QString& inName) override;
    void DrawProgramSwitcherName(QPainter& ioPainter, double inViewHeight, const QString& inName, double inLeft,
                                 double inMid, double inRight, double inBottom, bool inSelected, bool inDown) override;

   private:
    HUDDrawing& Look();
    PSHUDController& mController;
  };

  PSHUDController& mController;
  Drawing mDrawing;
};
