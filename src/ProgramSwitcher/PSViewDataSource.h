// What the program switcher's views show, answered from its controller: the entries' names, their
// icons from the application icon cache at the action's icon size, their marks as badges and the
// dimmed look of hidden or not running ones; the selection, the commit, the keys and the menu go
// back to the controller. The icon arrays and the cover flow both read it.
#pragma once

#include "Views/CoverFlowContent.h"
#include "Views/IconArrayController.h"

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
  // Both kinds of view draw with the controller's drawing object, in the action's colour.
  HUDDrawing& drawing() override;

  // CoverFlowContent
  int CoverFlowCount() override { return Count(); }
  QIcon CoverFlowImageAtIndex(int inIndex) override;
  QString CoverFlowNameAtIndex(int inIndex) override { return nameAtIndex(inIndex); }

 private:
  PSHUDController& mController;
};
