// The names of the user and of the machine, as the Mac's identity services give them.
#pragma once

#include "CoreFoundation/CFBase.h"
#include "CoreFoundation/CFString.h"

// New strings the caller releases. The short name is the login name; the long one the full
// name of the password database's comment field (up to its first comma), else the login name.
CFStringRef CSCopyUserName(Boolean useShortName);
// The machine's pretty name from hostnamed (bounded wait), else its host name.
CFStringRef CSCopyMachineName();

namespace qvservices {
// Tests ask on the session bus, where a stand-in for hostnamed can own its name, or nobody.
void UseSessionBusForMachineNameForTesting(bool inSessionBus);
}  // namespace qvservices
