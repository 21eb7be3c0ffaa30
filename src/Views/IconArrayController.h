// The data source of an icon-array view: the view owns no list and asks its controller for every
// item, its marks and the look, and hands it the selection, the menu and the commit. Indexes run
// from 0.
#pragma once

#include <QMouseEvent>
#include <QKeyEvent>
#include <QString>

#include "XCAF/XIcon.h"

class HUDDrawing;

class IconArrayController {
 public:
  virtual ~IconArrayController() = default;

  virtual int Count() = 0;
  virtual int selectionIndex() = 0;
  // Stores the index and redisplays the view.
  virtual void setSelectionIndex(int inIndex) = 0;
  virtual QString nameAtIndex(int inIndex) = 0;
  virtual XIcon iconAtIndex(int inIndex) = 0;
  // Drawn dimmed.
  virtual bool disabledAtIndex(int inIndex) = 0;
  // The pending changes, each drawn as a badge over the icon except the minimise.
  virtual bool closeAtIndex(int inIndex) = 0;
  virtual bool stopAtIndex(int inIndex) = 0;
  virtual bool killAtIndex(int inIndex) = 0;
  virtual bool startAtIndex(int inIndex) = 0;
  virtual bool questionAtIndex(int inIndex) = 0;
  virtual bool minimizeAtIndex(int inIndex) = 0;
  // Shown when there are no items.
  virtual QString emptyMessage() = 0;
  // The item menu for the press that asked for it.
  virtual void openContextualMenu(const QMouseEvent& inEvent) = 0;
  // Every key reaches the controller first; true when it used it.
  virtual bool performKeyEquivalent(QKeyEvent* inEvent) = 0;
  // Applies the marks and closes the HUD; the view may be gone afterwards.
  virtual void CommitChangesAndClose() = 0;
  // The HUD's look: every colour, the context bracket and the name capsule.
  virtual HUDDrawing& drawing() = 0;
};
