// Starting a desktop entry: its Exec line expanded into argument vectors and each run detached
// from us (its own session, no shell in between). With a startup notifier each run gets a
// startup id in DESKTOP_STARTUP_ID, announced before it starts and taken back when it fails.
// A run that cannot start says why in the result.
#pragma once

#include <string>
#include <vector>

#include "desktop/Desktop.h"

namespace qvdesktop::x11 {

class StartupNotifier;

LaunchResult LaunchDesktopEntry(const DesktopEntry& inEntry, const std::vector<std::string>& inFilesOrUrls);
LaunchResult LaunchDesktopEntry(const DesktopEntry& inEntry, const std::vector<std::string>& inFilesOrUrls,
                                StartupNotifier* inNotifier);

}  // namespace qvdesktop::x11
