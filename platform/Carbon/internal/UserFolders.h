// The XDG base directories and the user's private temporary folder, as paths.
#pragma once

#include <string>

#include "CoreFoundation/CFBase.h"

namespace qvcarbon {

// The user's home: $HOME when absolute, else the password database's.
std::string HomeFolder();
// $XDG_DATA_HOME when absolute, else ~/.local/share.
std::string DataHomeFolder();

}  // namespace qvcarbon
