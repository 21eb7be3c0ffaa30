// The machine-wide commands the system actions ask of the desktop's services: suspend, reboot,
// power off and ending the session from logind, the screen saver from
// org.freedesktop.ScreenSaver, and ejecting optical discs (or opening empty trays) from
// UDisks2. A request is sent only when its service has an owner on the bus; the answer comes
// later and a refusal is logged under the Qt category "qv.systemcommands". Nothing waits.
#pragma once

#include <string>

namespace qvservices {

enum class SystemCommand { Suspend, Reboot, PowerOff, LogOut, StartScreenSaver, EjectOpticalMedia };

struct SystemCommandRequest {
  bool sent = false;
  std::string service;  // the bus name asked, also when it is missing
  std::string problem;  // why it was not sent: "<service> does not answer on the bus", ...
};

// Power and session commands are asked with interaction allowed, so that the desktop may ask
// the user to confirm or to let inhibitors go.
SystemCommandRequest RequestSystemCommand(SystemCommand inCommand);

// Raises or lowers the first backlight of /sys/class/backlight by inStep of its range, within
// its range, through logind's SetBrightness for this session.
SystemCommandRequest RequestBrightnessStep(double inStep);

// Switches the seat to the login of another user through the display manager's seat
// (org.freedesktop.DisplayManager.Seat at $XDG_SEAT_PATH), which shows that user's session or
// the greeter asking for the password.
SystemCommandRequest RequestSwitchToUser(const std::string& inLogin);

// Tests run stand-ins for logind, the screen saver and UDisks2 on a private bus of their own
// (UseBusForServicesForTesting), and a folder of their own in place of /sys/class/backlight;
// "" goes back to it.
void UseBacklightFolderForTesting(const std::string& inFolder);

}  // namespace qvservices
