// What the Finder did for the system, asked of the desktop's file manager through
// org.freedesktop.FileManager1 on the session bus: show items selected in their folders, or
// their properties windows. The file manager raises its own window.
#pragma once

#include <string>
#include <vector>

namespace qvservices {

// Absolute paths. The call is sent without waiting for an answer; false when it could not be
// sent (no session bus).
bool ShowItemsInFileManager(const std::vector<std::string>& inPaths);
bool ShowItemPropertiesInFileManager(const std::vector<std::string>& inPaths);

}  // namespace qvservices
