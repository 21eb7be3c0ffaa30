#include "Views/FloatingPanel.h"

#include <QWidget>

#include "desktop/Desktop.h"

namespace qvviews {

void MakeFloatingPanel(QWidget* inPanel) {
  if (!inPanel) return;
  inPanel->setWindowFlag(Qt::Tool, true);
  inPanel->setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

void OpenBackgroundFloatingPanel(QWidget* inPanel) {
  if (!inPanel) return;
  MakeFloatingPanel(inPanel);
  // Said before each mapping: the window manager forgets a withdrawn window's state.
  if (qvdesktop::Desktop* desktop = qvdesktop::CurrentDesktop(); desktop && !inPanel->isVisible())
    desktop->GetWindowActions().ShowOnAllDesktops(static_cast<qvdesktop::WindowId>(inPanel->winId()));
  inPanel->show();
  inPanel->raise();
  inPanel->activateWindow();
}

}  // namespace qvviews
