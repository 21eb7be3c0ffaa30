// The user's home and the XDG base directories, found one way for the whole system.
#pragma once

#include <string>

namespace qvcf {

// $HOME when it is absolute, else the password database's home; empty when there is none.
std::string HomeFolder();
// The variable's value when it is absolute (relative values are ignored, as the base-directory
// rules say), else the home folder plus the default; empty when there is no home.
std::string XdgBaseFolder(const char* inVariable, const char* inHomeRelativeDefault);

inline std::string XdgConfigHome() { return XdgBaseFolder("XDG_CONFIG_HOME", "/.config"); }
inline std::string XdgStateHome() { return XdgBaseFolder("XDG_STATE_HOME", "/.local/state"); }
inline std::string XdgDataHome() { return XdgBaseFolder("XDG_DATA_HOME", "/.local/share"); }
inline std::string XdgCacheHome() { return XdgBaseFolder("XDG_CACHE_HOME", "/.cache"); }

}  // namespace qvcf
