// The view the program switcher shows until its icon-array views are built: the entries' names
// in one row, the selected one framed, marked entries with their mark, dimmed ones dimmed. It
// reads everything from the controller at each paint and keeps only the selection.
#pragma once

#include <QWidget>

#include "ProgramSwitcher/PSDisplayViewAdapter.h"

class PSHUDController;

class PSNameRowView : public QWidget, public PSDisplayViewAdapter {
 public:
  explicit PSNameRowView(PSHUDController& inController, QWidget* inParent = nullptr);

  QWidget* view() override { return this; }
  bool isCoverFlow() const override { return false; }
  CFIndex selectionIndex() const override { return mSelection; }
  void setSelectionIndex(CFIndex inIndex) override;
  void AdvanceSelection() override { Step(+1); }
  void RetreatSelection() override { Step(-1); }
  void MoveSelectionLeft() override { Step(-1); }
  void MoveSelectionRight() override { Step(+1); }
  void MoveSelectionUp() override { Step(-1); }
  void MoveSelectionDown() override { Step(+1); }
  QSizeF GetDesiredSizeForAvailableSize(QSizeF inAvailable) override;
  void Rebuilt(CFIndex inCount, CFIndex inIndex) override;
  void SetNeedsDisplay() override { update(); }

  // The item under a point of the view, -1 for none.
  CFIndex IndexAt(QPoint inPoint) const;

 protected:
  void paintEvent(QPaintEvent* inEvent) override;
  void mouseReleaseEvent(QMouseEvent* inEvent) override;

 private:
  static constexpr int kItemWidth = 140;
  static constexpr int kItemHeight = 48;
  void Step(int inBy);

  PSHUDController& mController;
  CFIndex mCount = 0;
  CFIndex mSelection = 0;
};
