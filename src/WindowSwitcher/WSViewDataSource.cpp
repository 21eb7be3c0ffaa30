#include "WindowSwitcher/WSViewDataSource.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "WindowSwitcher/WSHUDController.h"

namespace {

// A key that reached a view through Qt. While the HUD holds the keyboard its keys come through
// the grab instead; this serves the panel when it has the focus without a grab.
PSKeyPress KeyPressOf(const QKeyEvent& inEvent) {
  PSKeyPress key;
  key.repeat = inEvent.isAutoRepeat();
  key.shift = inEvent.modifiers().testFlag(Qt::ShiftModifier);
  switch (inEvent.key()) {
    case Qt::Key_Escape: key.character = 27; break;
    case Qt::Key_Tab: key.character = 9; break;
    case Qt::Key_Backtab: key.character = 25; break;
    case Qt::Key_Return: key.character = 13; break;
    case Qt::Key_Enter: key.character = 3; break;
    case Qt::Key_Left: key.character = kPSLeftArrow; break;
    case Qt::Key_Right: key.character = kPSRightArrow; break;
    case Qt::Key_Up: key.character = kPSUpArrow; break;
    case Qt::Key_Down: key.character = kPSDownArrow; break;
    default: {
      const QString text = inEvent.text();
      if (text.size() == 1) key.character = text.at(0).unicode();
    }
  }
  return key;
}

}  // namespace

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
  return mController.PerformKeyEquivalent(KeyPressOf(*inEvent));
}

void WSViewDataSource::CommitChangesAndClose() { mController.CommitChangesAndClose(); }
HUDDrawing& WSViewDataSource::drawing() { return mController.drawing(); }

int WSViewDataSource::CoverFlowCount() { return mController.ApplicationCount(); }
QIcon WSViewDataSource::CoverFlowImageAtIndex(int inIndex) { return mController.ApplicationImageAtIndex(inIndex); }
QString WSViewDataSource::CoverFlowNameAtIndex(int inIndex) { return mController.ApplicationNameAtIndex(inIndex); }
