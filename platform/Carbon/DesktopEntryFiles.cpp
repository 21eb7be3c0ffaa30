#include "internal/DesktopEntryFiles.h"

#include <fstream>
#include <sstream>

#include "DesktopEntryFile.h"
#include "internal/FileReferences.h"

namespace qvcarbon {

bool IsDesktopEntryFile(const std::string& inPath, const struct stat& inStat) {
  static const std::string kSuffix = ".desktop";
  return S_ISREG(inStat.st_mode) && inPath.size() > kSuffix.size() &&
         inPath.compare(inPath.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0;
}

std::optional<qvdesktop::DesktopEntry> ReadDesktopEntryFile(const std::string& inPath) {
  std::ifstream file(inPath, std::ios::binary);
  if (!file) return std::nullopt;
  std::stringstream text;
  text << file.rdbuf();
  const auto parsed =
      qvdesktop::ParseDesktopEntry(text.str(), LastComponent(inPath), inPath, qvdesktop::LocaleKeysFromEnvironment());
  if (!parsed) return std::nullopt;
  return parsed->entry;
}

}  // namespace qvcarbon
