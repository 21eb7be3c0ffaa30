// Serial numbers for process identities: handed out the first time a process is seen and never
// given to another process, so that a serial number kept after its process ended still names
// that process and no other that reuses its pid. What the desktop last told about each process
// is kept too, for the moment between its last window going and its end.
#pragma once

#include <optional>

#include "desktop/DesktopTypes.h"
#include "Carbon/Processes.h"

namespace qvcarbon {

ProcessSerialNumber SerialNumberOf(qvdesktop::ProcessIdentity inProcess);
// nullopt for a serial number never handed out (the three reserved ones included).
std::optional<qvdesktop::ProcessIdentity> IdentityOf(const ProcessSerialNumber& inPSN);

void RememberApplication(const qvdesktop::RunningApplication& inApplication);
std::optional<qvdesktop::RunningApplication> RememberedApplication(qvdesktop::ProcessIdentity inProcess);

}  // namespace qvcarbon
