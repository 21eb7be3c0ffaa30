#include "Carbon/internal/DesktopEntryFiles.h"

#include "desktop/DesktopEntryFile.h"
#include "Linux/WholeFileRead.h"
#include "Carbon/internal/FileReferences.h"

namespace qvcarbon {

bool IsDesktopEntryFile(const std::string& inPath, const struct stat& inStat) {
  static const std::string kSuffix = ".desktop";
  return S_ISREG(inStat.st_mode) && inPath.size() > kSuffix.size() &&
         inPath.compare(inPath.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0;
}

std::optional<qvdesktop::DesktopEntry> ReadDesktopEntryFile(const std::string& inPath) {
  const qvlinux::WholeFile file = qvlinux::ReadWholeFile(inPath);
  if (file.status != qvlinux::WholeFileStatus::kRead) return std::nullopt;
  const auto parsed =
      qvdesktop::ParseDesktopEntry(file.bytes, LastComponent(inPath), inPath, qvdesktop::LocaleKeysFromEnvironment());
  if (!parsed) return std::nullopt;
  return parsed->entry;
}

}  // namespace qvcarbon
