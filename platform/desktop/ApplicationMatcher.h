// Which desktop entry describes a running program: first the entry that names the window
// class as its StartupWMClass, then the entry whose id is the window class, then the entry whose
// program is the process's executable.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "desktop/DesktopTypes.h"

namespace qvdesktop {

// inResolveProgram turns an Exec program (bare name or path) into the canonical absolute path
// that /proc shows for it, "" when not found; it is given so that the rule can be checked
// without the real PATH.
std::optional<DesktopEntry> MatchDesktopEntry(const std::vector<DesktopEntry>& inEntries,
                                              const std::string& inClassName, const std::string& inInstanceName,
                                              const std::string& inExecutable,
                                              const std::function<std::string(const std::string&)>& inResolveProgram);

// The program an entry runs: TryExec when given, else the first argument of Exec.
std::string EntryProgram(const DesktopEntry& inEntry);

}  // namespace qvdesktop
