// Application entries read from .desktop files, for display names and icons.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

#include "desktop/DesktopTypes.h"

namespace qvcarbon {

// A regular file whose name ends in ".desktop".
bool IsDesktopEntryFile(const std::string& inPath, const struct stat& inStat);
// The entry with its values localised for the user's locale; nullopt when it is none.
std::optional<qvdesktop::DesktopEntry> ReadDesktopEntryFile(const std::string& inPath);

}  // namespace qvcarbon
