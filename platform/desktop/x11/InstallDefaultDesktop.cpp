#include "desktop/x11/InstallDefaultDesktop.h"

#include <cstdlib>
#include <cstring>

#include "desktop/SafeCall.h"
#include "desktop/Clipboard.h"
#include "desktop/x11/X11Clipboard.h"
#include "desktop/x11/X11Desktop.h"

namespace qvdesktop {

namespace {

bool IsSet(const char* inName) {
  const char* value = std::getenv(inName);
  return value && *value;
}

}  // namespace

DesktopAvailability InstallDefaultDesktop() {
  DesktopAvailability availability;
  const char* sessionType = std::getenv("XDG_SESSION_TYPE");
  availability.waylandSession = IsSet("WAYLAND_DISPLAY") || (sessionType && std::strcmp(sessionType, "wayland") == 0);
  if (availability.waylandSession) {
    // Xwayland, if there is one, shows only the other X11 programs and gives no global keyboard.
    availability.reason = "this is a Wayland session: global hot keys, key monitoring, input posting and other "
                          "programs' windows work for X11 programs only, if at all";
    qCWarning(lcDesktop, "%s", availability.reason.c_str());
  }
  if (!IsSet("DISPLAY")) {
    availability.reason = "no X display ($DISPLAY is not set)";
  } else {
    std::string error;
    if (auto desktop = x11::X11Desktop::Connect("", error)) {
      SetCurrentDesktop(std::move(desktop));
      availability.available = true;
      // The clipboard has a connection of its own; without it the engine only has no clipboard.
      std::string clipboardError;
      if (auto clipboard = x11::X11Clipboard::Connect("", clipboardError))
        SetCurrentClipboard(std::move(clipboard));
      else
        qCWarning(lcDesktop, "no clipboard: %s", clipboardError.c_str());
      return availability;
    }
    availability.reason = error;
  }
  qCWarning(lcDesktop, "no desktop: %s", availability.reason.c_str());
  SetCurrentDesktop(nullptr);
  SetCurrentClipboard(nullptr);
  return availability;
}

}  // namespace qvdesktop
