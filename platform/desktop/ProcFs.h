// What /proc tells about a process: its identity (pid and start time), its program and name.
// Plain Linux, not X11: the file layer asks it too, whether a file's writer still runs.
#pragma once

#include <optional>
#include <string>

#include "desktop/DesktopTypes.h"

namespace qvdesktop {

std::optional<ProcessIdentity> ReadProcessIdentity(int inPid);
// True while the pid still belongs to the process that had it when the identity was taken.
bool IsSameProcessRunning(ProcessIdentity inProcess);
// The absolute path of the program, "" when /proc does not say (another user's process).
std::string ReadExecutable(int inPid);
std::string ReadCommandName(int inPid);

}  // namespace qvdesktop
