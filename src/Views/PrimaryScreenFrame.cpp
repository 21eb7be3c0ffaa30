#include "Views/PrimaryScreenFrame.h"

#include "desktop/Desktop.h"

QRect qvviews::PrimaryScreenFrame() {
  if (qvdesktop::Desktop* desktop = qvdesktop::CurrentDesktop()) {
    const auto screens = desktop->GetScreenList().Screens();
    if (!screens.empty()) {
      const auto& f = screens.front().frame;
      return QRect(f.x, f.y, f.width, f.height);
    }
  }
  return {};
}
