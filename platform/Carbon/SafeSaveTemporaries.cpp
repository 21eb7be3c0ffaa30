#include "Carbon/internal/SafeSaveTemporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <optional>
#include <regex>

#include "CoreFoundation/CFUUID.h"
#include "Linux/ProcessStartTime.h"
#include "desktop/ProcFs.h"
#include "CoreFoundation/internal/CFStringInternal.h"
#include "Carbon/internal/FileReferences.h"

namespace qvcarbon {

namespace {

using qvdesktop::ProcessIdentity;

// Not kept: a forked child is another writer.
std::optional<ProcessIdentity> OwnIdentity() { return qvdesktop::ReadProcessIdentity(::getpid()); }

std::string NewUUID() {
  CFUUIDRef uuid = CFUUIDCreate(kCFAllocatorDefault);
  CFStringRef text = CFUUIDCreateString(kCFAllocatorDefault, uuid);
  std::string result = qvcf::UTF8(text);
  CFRelease(text);
  CFRelease(uuid);
  return result;
}

// The writer a temporary's name gives, if the name is one of ours.
std::optional<ProcessIdentity> WriterOf(const char* inName) {
  static const std::regex pattern(
      "^.*-([0-9]{1,10})-([0-9]{1,20})-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}(\\.[^.]*)?$");
  std::cmatch match;
  if (!std::regex_match(inName, match, pattern)) return std::nullopt;
  ProcessIdentity writer;
  if (std::from_chars(match[1].first, match[1].second, writer.pid).ec != std::errc() || writer.pid <= 0 ||
      std::from_chars(match[2].first, match[2].second, writer.startTime).ec != std::errc())
    return std::nullopt;
  return writer;
}

}  // namespace

std::string SafeSaveSuffix() { return "-" + qvlinux::CurrentWriterTag() + "-" + NewUUID(); }

int SweepSafeSaveTemporaries(const FSRef* inFolder) {
  const std::optional<ProcessIdentity> self = OwnIdentity();
  if (!self) return 0;
  std::string path;
  if (PathOfRef(inFolder, &path) != noErr) return 0;
  DIR* folder = opendir(path.c_str());
  if (!folder) return 0;
  const int fd = dirfd(folder);
  int removed = 0;
  while (const dirent* entry = readdir(folder)) {
    const std::optional<ProcessIdentity> writer = WriterOf(entry->d_name);
    if (!writer || *writer == *self || !qvlinux::HasWriterEnded(writer->pid, writer->startTime)) continue;
    // Only what we could have made: our own plain files, never a link or a folder.
    struct stat st;
    if (fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) || st.st_uid != getuid())
      continue;
    if (unlinkat(fd, entry->d_name, 0) == 0) ++removed;
  }
  closedir(folder);
  return removed;
}

}  // namespace qvcarbon
