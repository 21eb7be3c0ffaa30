#include "ProgramSwitcher/PSViewDataSource.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "Actions/AProgramSwitcher.h"
#include "ProgramSwitcher/PSHUDController.h"
#include "ProgramSwitcher/PSQtKeyPress.h"
#include "ProgramSwitcher/PSSwitcherApplicationList.h"
#include "Utility/ApplicationIconCache.h"
#include "Views/HUDDrawing.h"

PSViewDataSource::PSViewDataSource(PSHUDController& inController) : mController(inController) {}
PSViewDataSource::~PSViewDataSource() = default;

int PSViewDataSource::Count() { return int(mController.Count()); }
int PSViewDataSource::selectionIndex() { return int(mController.SelectionIndex()); }
void PSViewDataSource::setSelectionIndex(int inIndex) { mController.SetSelectionIndex(inIndex); }
QString PSViewDataSource::nameAtIndex(int inIndex) { return mController.nameAtIndex(inIndex); }

XIcon PSViewDataSource::iconAtIndex(int inIndex) {
  const PSSwitcherApplicationList* list = mController.ApplicationList();
  if (!list || inIndex < 0 || inIndex >= list->GetCount()) return XIcon();
  return XIcon(QIcon(ApplicationIconPixmap(list->GetApplication(inIndex), mController.IconSize())));
}

bool PSViewDataSource::disabledAtIndex(int inIndex) { return mController.disabledAtIndex(inIndex); }
bool PSViewDataSource::stopAtIndex(int inIndex) { return mController.stopAtIndex(inIndex); }
bool PSViewDataSource::killAtIndex(int inIndex) { return mController.killAtIndex(inIndex); }
bool PSViewDataSource::startAtIndex(int inIndex) { return mController.startAtIndex(inIndex); }
bool PSViewDataSource::questionAtIndex(int inIndex) { return mController.questionAtIndex(inIndex); }
QString PSViewDataSource::emptyMessage() { return mController.emptyMessage(); }
void PSViewDataSource::openContextualMenu(const QMouseEvent& inEvent) {
  mController.OpenContextualMenu(inEvent.globalPosition().toPoint());
}

bool PSViewDataSource::performKeyEquivalent(QKeyEvent* inEvent) {
  if (inEvent->type() != QEvent::KeyPress) return true;
  return mController.PerformKeyEquivalent(PSKeyPressOf(*inEvent));
}

void PSViewDataSource::CommitChangesAndClose() { mController.CommitChangesAndClose(); }

QIcon PSViewDataSource::CoverFlowImageAtIndex(int inIndex) {
  const PSSwitcherApplicationList* list = mController.ApplicationList();
  if (!list || inIndex < 0 || inIndex >= list->GetCount()) return QIcon();
  // The largest the cache keeps; the cover flow scales it to its tiles.
  return QIcon(ApplicationIconPixmap(list->GetApplication(inIndex), kMaximumHUDIconSize));
}

HUDDrawing& PSViewDataSource::drawing() { return mController.drawing(); }
