#include "WindowSwitcher/WSViewDataSource.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "ProgramSwitcher/PSQtKeyPress.h"
#include "WindowSwitcher/WSHUDController.h"

int WSViewDataSource::Count() { return int(mController.Count()); }
int WSViewDataSource::selectionIndex() { return int(mController.selectionIndex()); }
void WSViewDataSource::setSelectionIndex(int inIndex) { mController.setSelectionIndex(inIndex); }
QString WSViewDataSource::nameAtIndex(int inIndex) { return mController.nameAtIndex(inIndex); }
XIcon WSViewDataSource::iconAtIndex(int inIndex) { return mController.iconAtIndex(inIndex); }
bool WSViewDataSource::disabledAtIndex(int inIndex) { return mController.disabledAtIndex(inIndex); }
bool WSViewDataSource::closeAtIndex(int inIndex) { return mController.closeAtIndex(inIndex); }
bool WSViewDataSource::minimizeAtIndex(int inIndex) { return mController.minimizeAtIndex(inIndex); }
QString WSViewDataSource::emptyMessage() { return mController.emptyMessage(); }

void WSViewDataSource::openContextualMenu(const QMouseEvent& inEvent) {
  mController.OpenContextualMenu(inEvent.globalPosition().toPoint());
}

bool WSViewDataSource::performKeyEquivalent(QKeyEvent* inEvent) {
  if (inEvent->type() != QEvent::KeyPress) return true;
  return mController.PerformKeyEquivalent(PSKeyPressOf(*inEvent));
}

void WSViewDataSource::CommitChangesAndClose() { mController.CommitChangesAndClose(); }
HUDDrawing& WSViewDataSource::drawing() { return mController.drawing(); }

int WSViewDataSource::CoverFlowCount() { return mController.ApplicationCount(); }
QIcon WSViewDataSource::CoverFlowImageAtIndex(int inIndex) { return mController.ApplicationImageAtIndex(inIndex); }
QString WSViewDataSource::CoverFlowNameAtIndex(int inIndex) { return mController.ApplicationNameAtIndex(inIndex); }
