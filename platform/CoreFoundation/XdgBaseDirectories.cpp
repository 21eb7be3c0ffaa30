#include "CoreFoundation/XdgBaseDirectories.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace qvcf {

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return home;
  passwd entry;
  passwd* found = nullptr;
  char buffer[4096];
  if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir) return found->pw_dir;
  return {};
}

std::string XdgBaseFolder(const char* inVariable, const char* inHomeRelativeDefault) {
  const char* value = std::getenv(inVariable);
  if (value && value[0] == '/') return value;
  const std::string home = HomeFolder();
  return home.empty() ? std::string() : home + inHomeRelativeDefault;
}

}  // namespace qvcf
