#include "ProgramSwitcher/PSDisplayViewAdapter.h"

#include "Views/CoverFlowView.h"
#include "Views/IconArrayBase.h"

QWidget* PSDisplayViewAdapter::view() const {
  if (mIconArray) return mIconArray;
  return mCoverFlow;
}

CFIndex PSDisplayViewAdapter::selectionIndex() const {
  return mCoverFlow ? mCoverFlow->selectionIndex() : mSelectionIndex;
}

void PSDisplayViewAdapter::setSelectionIndex(CFIndex inIndex) {
  if (mCoverFlow) {
    mCoverFlow->setSelectionIndex(int(inIndex));
    return;
  }
  mSelectionIndex = inIndex;
  SetNeedsDisplay();
}

void PSDisplayViewAdapter::AdvanceSelection() {
  if (mCoverFlow)
    mCoverFlow->setSelectionIndex(mCoverFlow->selectionIndex() + 1);
  else
    mIconArray->AdvanceSelection();
}

void PSDisplayViewAdapter::RetreatSelection() {
  if (mCoverFlow)
    mCoverFlow->setSelectionIndex(mCoverFlow->selectionIndex() - 1);
  else
    mIconArray->RetreatSelection();
}

void PSDisplayViewAdapter::MoveSelectionLeft() {
  if (mCoverFlow)
    RetreatSelection();
  else
    mIconArray->MoveSelectionLeft();
}

void PSDisplayViewAdapter::MoveSelectionRight() {
  if (mCoverFlow)
    AdvanceSelection();
  else
    mIconArray->MoveSelectionRight();
}

void PSDisplayViewAdapter::MoveSelectionUp() {
  if (mIconArray) mIconArray->MoveSelectionUp();
}

void PSDisplayViewAdapter::MoveSelectionDown() {
  if (mIconArray) mIconArray->MoveSelectionDown();
}

QSizeF PSDisplayViewAdapter::GetDesiredSizeForAvailableSize(QSizeF inAvailable) {
  if (mIconArray) return mIconArray->GetDesiredSizeForAvailableSize(inAvailable);
  return QSizeF(inAvailable.width(), mCoverFlow->requiredHeightForItemHeight(kCoverFlowItemHeight));
}

void PSDisplayViewAdapter::Rebuilt(CFIndex inIndex) {
  if (mCoverFlow) {
    mCoverFlow->ReloadContent();
    mCoverFlow->setSelectionIndex(int(inIndex));
    return;
  }
  mSelectionIndex = inIndex;
  mIconArray->Rebuilt();
  mIconArray->update();
}

void PSDisplayViewAdapter::SetNeedsDisplay() { view()->update(); }
