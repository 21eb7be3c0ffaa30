// The desktop's default applications for files and URL schemes, from GIO (the MIME
// associations of mimeapps.list and the installed entries).
#pragma once

#include <string>

namespace qvcarbon {

// The desktop-file id of the default application for a URI: a file URI by the content type of
// its file, any other by its scheme. "" when there is none.
std::string DefaultApplicationIdForURI(const std::string& inURI);

}  // namespace qvcarbon
