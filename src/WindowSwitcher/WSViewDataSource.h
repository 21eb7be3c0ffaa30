// What the window switcher's views show, answered from its controller: the window list view
// asks for the windows' titles, icons and marks (a window that is or will be minimised is
// dimmed), the cover flow for the running applications' icons and names. Selection, keys, the
// item menu and the commit go back to the controller.
#pragma once

#include "Views/CoverFlowContent.h"
#include "Views/IconArrayController.h"

class WSHUDController;

class WSViewDataSource : public IconArrayController, public CoverFlowContent {
 public:
  explicit WSViewDataSource(WSHUDController& inController) : mController(inController) {}

  // IconArrayController
  int Count() override;
  int selectionIndex() override;
  void setSelectionIndex(int inIndex) override;
  QString nameAtIndex(int inIndex) override;
  XIcon iconAtIndex(int inIndex) override;
  bool disabledAtIndex(int inIndex) override;
  bool closeAtIndex(int inIndex) override;
  bool stopAtIndex(int) override { return false; }
  bool killAtIndex(int) override { return false; }
  bool startAtIndex(int) override { return false; }
  bool questionAtIndex(int) override { return false; }
  bool minimizeAtIndex(int inIndex) override;
  QString emptyMessage() override;
  void openContextualMenu(const QMouseEvent& inEvent) override;
  bool performKeyEquivalent(QKeyEvent* inEvent) override;
  void CommitChangesAndClose() override;
  HUDDrawing& drawing() override;

  // CoverFlowContent
  int CoverFlowCount() override;
  QIcon CoverFlowImageAtIndex(int inIndex) override;
  QString CoverFlowNameAtIndex(int inIndex) override;

 private:
  WSHUDController& mController;
};
