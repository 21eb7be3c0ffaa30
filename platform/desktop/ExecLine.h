// Turning a desktop entry's Exec value into argument vectors, by the Desktop Entry rules for
// quoting and field codes. The result is run as it is, never through a shell.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "desktop/Desktop.h"

namespace qvdesktop {

struct ExecCommands {
  bool ok = false;
  std::string error;
  // Usually one command; a line with %f or %u given several files or URLs runs once per item.
  std::vector<std::vector<std::string>> commands;
};

// inFilesOrUrls: absolute paths or URLs. %f/%F take local files (file: URLs become paths, other
// URLs are left out), %u/%U take URLs (paths become file: URLs).
ExecCommands ExpandExecLine(const DesktopEntry& inEntry, const std::vector<std::string>& inFilesOrUrls);

// Expands the entry's Exec line and starts each command with inStart, which returns the new
// process or sets its error. ok when at least one command started.
using CommandStarter = std::function<std::optional<ProcessIdentity>(const std::vector<std::string>& inCommand,
                                                                    std::string& outError)>;
LaunchResult LaunchExecLine(const DesktopEntry& inEntry, const std::vector<std::string>& inFilesOrUrls,
                            const CommandStarter& inStart);

// Splits an Exec value into its arguments; field codes stay as written.
bool SplitExecLine(const std::string& inExec, std::vector<std::string>& outArguments,
                   std::vector<bool>& outQuoted, std::string& outError);

}  // namespace qvdesktop
