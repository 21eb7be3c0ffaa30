#include "ProgramSwitcher/PSViewDataSource.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "Actions/AProgramSwitcher.h"
#include "ProgramSwitcher/PSHUDController.h"
#include "ProgramSwitcher/PSKeyCommands.h"
#include "ProgramSwitcher/PSSwitcherApplicationList.h"
#include "Utility/ApplicationIconCache.h"
#include "Views/HUDDrawing.h"

namespace {

// A key that reached a view through Qt, as the key commands name it. While the HUD holds the
// keyboard its keys come through the grab instead; this serves the panel when it has the focus
// without a grab.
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
    case Qt::Key_Backspace: key.character = 0x7F; break;
    case Qt::Key_Delete: key.character = kPSForwardDelete; break;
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
  return mController.PerformKeyEquivalent(KeyPressOf(*inEvent));
}

void PSViewDataSource::CommitChangesAndClose() { mController.CommitChangesAndClose(); }

QIcon PSViewDataSource::CoverFlowImageAtIndex(int inIndex) {
  const PSSwitcherApplicationList* list = mController.ApplicationList();
  if (!list || inIndex < 0 || inIndex >= list->GetCount()) return QIcon();
  // The largest the cache keeps; the cover flow scales it to its tiles.
  return QIcon(ApplicationIconPixmap(list->GetApplication(inIndex), kMaximumHUDIconSize));
}

HUDDrawing& PSViewDataSource::drawing() { return mController.drawing(); }
