#include "CoreGraphics/CGDisplays.h"

#include <optional>
#include <vector>

#include "desktop/Desktop.h"

namespace {

// Display ids count from 1 in the order the screen list gives.
std::vector<qvdesktop::Screen> Screens() {
  qvdesktop::Desktop* desktop = qvdesktop::CurrentDesktop();
  return desktop ? desktop->GetScreenList().Screens() : std::vector<qvdesktop::Screen>{};
}

CGRect ToCGRect(const qvdesktop::Rect& inRect) { return CGRectMake(inRect.x, inRect.y, inRect.width, inRect.height); }

bool IsOrdinaryShownWindow(const qvdesktop::WindowInfo& inWindow) {
  return inWindow.type == qvdesktop::WindowType::Normal && !inWindow.state.minimized;
}

}  // namespace

CGDirectDisplayID CGMainDisplayID() {
  const std::vector<qvdesktop::Screen> screens = Screens();
  for (size_t i = 0; i < screens.size(); ++i)
    if (screens[i].primary) return static_cast<CGDirectDisplayID>(i + 1);
  return screens.empty() ? 0 : 1;
}

CGRect CGDisplayBounds(CGDirectDisplayID inDisplay) {
  const std::vector<qvdesktop::Screen> screens = Screens();
  if (inDisplay < 1 || inDisplay > screens.size()) return CGRectMake(0, 0, 0, 0);
  return ToCGRect(screens[inDisplay - 1].frame);
}

namespace qvcg {

bool GetFrontNormalWindowFrame(CGRect& outFrame) {
  qvdesktop::Desktop* desktop = qvdesktop::CurrentDesktop();
  if (!desktop) return false;
  qvdesktop::WindowList& list = desktop->GetWindowList();
  std::vector<qvdesktop::WindowId> candidates;
  const qvdesktop::WindowId active = list.ActiveWindow();
  if (const std::optional<qvdesktop::WindowInfo> info = list.Window(active); info && IsOrdinaryShownWindow(*info))
    candidates.push_back(active);
  for (const qvdesktop::WindowInfo& window : list.Windows())
    if (IsOrdinaryShownWindow(window) && window.id != active) candidates.push_back(window.id);
  for (const qvdesktop::WindowId window : candidates) {
    if (const std::optional<qvdesktop::Rect> frame = list.Frame(window); frame && !frame->IsEmpty()) {
      outFrame = ToCGRect(*frame);
      return true;
    }
  }
  return false;
}

}  // namespace qvcg
