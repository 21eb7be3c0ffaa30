// Starting a desktop entry: its Exec line expanded into argument vectors and each run detached
// from us (its own session, no shell in between).
#pragma once

#include <string>
#include <vector>

#include "desktop/Desktop.h"

namespace qvdesktop::x11 {

LaunchResult LaunchDesktopEntry(const DesktopEntry& inEntry, const std::vector<std::string>& inFilesOrUrls);

}  // namespace qvdesktop::x11
