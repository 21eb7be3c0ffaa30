// Choosing the process-wide desktop at start: the X11 session when $DISPLAY leads to one,
// otherwise none.
#pragma once

#include <string>

namespace qvdesktop {

struct DesktopAvailability {
  bool available = false;
  bool waylandSession = false;  // a Wayland session, whose programs X11 cannot reach
  std::string reason;           // what is missing, for the log and the first alert
};

DesktopAvailability InstallDefaultDesktop();

}  // namespace qvdesktop
