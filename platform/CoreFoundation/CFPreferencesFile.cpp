// Domain files: stamps, whole-file reads, the writers' lock, the crash-safe replacement and
// the sweep of what crashed writers left.
#include "CoreFoundation/internal/PreferencesFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <random>
#include <regex>

#include "CoreFoundation/CFData.h"
#include "CoreFoundation/CFDictionary.h"
#include "CoreFoundation/CFPropertyList.h"
#include "CoreFoundation/CFString.h"
#include "Linux/ProcessStartTime.h"
#include "Linux/WholeFileRead.h"
#include "CoreFoundation/internal/CFStringInternal.h"

namespace qvcf::prefs {

namespace {

constexpr char kTemporaryInfix[] = ".tmp-";

void StampFromInfo(const struct stat& info, FileStamp& out) {
  out.exists = true;
  out.device = info.st_dev;
  out.inode = info.st_ino;
  out.size = info.st_size;
  out.modifiedSeconds = info.st_mtim.tv_sec;
  out.modifiedNanoseconds = info.st_mtim.tv_nsec;
  out.changedSeconds = info.st_ctim.tv_sec;
  out.changedNanoseconds = info.st_ctim.tv_nsec;
}

std::string ErrnoText(const char* what, const std::string& path, int error) {
  return std::string(what) + " " + path + ": " + std::strerror(error);
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : (slash == 0 ? std::string("/") : path.substr(0, slash));
}

bool WriteAll(int fd, const UInt8* bytes, size_t length) {
  while (length > 0) {
    const ssize_t written = write(fd, bytes, length);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return false;
    bytes += written;
    length -= size_t(written);
  }
  return true;
}

int SyncAndClose(int fd) {
  int result = 0;
  if (fsync(fd) != 0) result = errno;
  if (close(fd) != 0 && result == 0) result = errno;
  return result;
}

// A fresh name beside the domain file, "<file>.tmp-<pid>-<start time>-<random>", created
// exclusively: a link or a file already there (another writer's, or left by a crash) is never
// opened.
int CreateTemporaryFile(const std::string& path, std::string& outTemporaryPath) {
  static std::minstd_rand random(std::random_device{}());
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "-%08x", unsigned(random()));
    outTemporaryPath = path + kTemporaryInfix + qvlinux::CurrentWriterTag() + suffix;
    const int fd = open(outTemporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// The writer a temporary names, from "<pid>-<start time>-<random>" or, as older versions
// named them, "<pid>-<random>" (startTime 0: not known).
bool ParseWriter(const std::string& inName, pid_t& outPid, uint64_t& outStartTime) {
  static const std::regex kNamed(R"(.+\.plist\.tmp-([0-9]{1,9})(-[0-9]{1,19})?-[0-9a-f]{8})");
  std::smatch match;
  if (!std::regex_match(inName, match, kNamed)) return false;
  outPid = pid_t(std::stol(match[1].str()));
  outStartTime = match[2].matched ? std::stoull(match[2].str().substr(1)) : 0;
  return outPid > 0;
}

bool SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  return SyncAndClose(fd) == 0;
}

}  // namespace

bool StampFile(const std::string& path, FileStamp& out) {
  struct stat info;
  out = FileStamp();
  if (stat(path.c_str(), &info) != 0) return errno == ENOENT || errno == ENOTDIR;
  StampFromInfo(info, out);
  return true;
}

DomainContents ReadDomainFile(const std::string& path) {
  DomainContents contents;
  // Another user's file is not read, even in a folder of ours: it may have been put there
  // while the folder was open to others.
  const qvlinux::WholeFile file = qvlinux::ReadWholeFile(path, {.mustBeOwnedByUser = true});
  if (file.exists) StampFromInfo(file.info, contents.stamp);
  switch (file.status) {
    case qvlinux::WholeFileStatus::kRead: break;
    case qvlinux::WholeFileStatus::kMissing: contents.stamp = FileStamp(); return contents;
    case qvlinux::WholeFileStatus::kNotRegularFile:
    case qvlinux::WholeFileStatus::kNotOwned:
    case qvlinux::WholeFileStatus::kTooLarge:
      contents.outcome = ReadOutcome::kUnreadable;
      contents.problem = qvlinux::DescribeWholeFileFailure(path, file);
      return contents;
    default:
      contents.outcome = ReadOutcome::kFailed;
      contents.problem = qvlinux::DescribeWholeFileFailure(path, file);
      return contents;
  }
  OwnedRef data(CFDataCreate(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(file.bytes.data()),
                             CFIndex(file.bytes.size())));
  CFStringRef parseError = nullptr;
  OwnedRef plist(CFPropertyListCreateFromXMLData(kCFAllocatorDefault, static_cast<CFDataRef>(data.get()),
                                                 kCFPropertyListImmutable, &parseError));
  if (plist && CFGetTypeID(plist.get()) == CFDictionaryGetTypeID()) {
    contents.outcome = ReadOutcome::kRead;
    contents.values = std::move(plist);
    return contents;
  }
  contents.outcome = ReadOutcome::kUnreadable;
  contents.problem =
      path + " is not a property list (" + (plist ? std::string("its root is not a dictionary") : UTF8(parseError)) + ")";
  if (parseError) CFRelease(parseError);
  return contents;
}

DomainFileLock::DomainFileLock(const std::string& domainPath) {
  const std::string lockPath = domainPath + ".lock";
  // The lock file stays for good: removing it would let two writers lock two different files.
  mDescriptor = open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (mDescriptor < 0) return;
  int locked;
  do {
    locked = flock(mDescriptor, LOCK_EX);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    close(mDescriptor);
    mDescriptor = -1;
  }
}

DomainFileLock::~DomainFileLock() {
  if (mDescriptor >= 0) close(mDescriptor);  // closing drops the lock
}

bool ReplaceDomainFile(const std::string& path, CFDictionaryRef values, std::string& problem) {
  OwnedRef xml(CFPropertyListCreateXMLData(kCFAllocatorDefault, values));
  if (!xml) {
    problem = "the values of " + path + " have no property-list form";
    return false;
  }
  std::string temporaryPath;
  const int fd = CreateTemporaryFile(path, temporaryPath);
  if (fd < 0) {
    problem = ErrnoText("cannot create a file beside", path, errno);
    return false;
  }
  const CFDataRef data = static_cast<CFDataRef>(xml.get());
  int error = WriteAll(fd, CFDataGetBytePtr(data), size_t(CFDataGetLength(data))) ? 0 : errno;
  if (error != 0) close(fd);
  else error = SyncAndClose(fd);
  if (error == 0 && rename(temporaryPath.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    unlink(temporaryPath.c_str());
    problem = ErrnoText("cannot write", path, error);
    return false;
  }
  // The rename is only lasting once the folder's entry is on disk.
  if (!SyncFolder(FolderOf(path))) {
    problem = ErrnoText("cannot sync the folder of", path, errno);
    return false;
  }
  return true;
}

bool KeepUnreadableFile(const std::string& path, std::string& outAsidePath, std::string& problem) {
  char stamp[32];
  const time_t now = time(nullptr);
  struct tm utc;
  gmtime_r(&now, &utc);
  strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  const std::string base = path + ".unreadable-" + stamp;
  for (int attempt = 1; attempt <= 100; ++attempt) {
    outAsidePath = attempt == 1 ? base : base + "-" + std::to_string(attempt);
    // A second name for the same file: the domain file itself stays in place until its
    // replacement is renamed over it, and an existing name is never replaced.
    if (link(path.c_str(), outAsidePath.c_str()) == 0) return true;
    if (errno == EEXIST) continue;
    if (errno != EPERM && errno != EOPNOTSUPP && errno != EXDEV) break;
    // File systems without hard links: move it, refusing to replace anything.
    if (renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, outAsidePath.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EEXIST) break;
  }
  problem = ErrnoText("cannot keep the unreadable", path, errno);
  return false;
}

void SweepTemporaries(int folderDescriptor) {
  const int listed = fcntl(folderDescriptor, F_DUPFD_CLOEXEC, 0);
  DIR* folder = listed >= 0 ? fdopendir(listed) : nullptr;
  if (!folder) {
    if (listed >= 0) close(listed);
    return;
  }
  while (const dirent* entry = readdir(folder)) {
    pid_t pid = 0;
    uint64_t startTime = 0;
    if (!ParseWriter(entry->d_name, pid, startTime) || !qvlinux::HasWriterEnded(pid, startTime)) continue;
    struct stat info;
    if (fstatat(folderDescriptor, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
      unlinkat(folderDescriptor, entry->d_name, 0);
  }
  closedir(folder);
}

}  // namespace qvcf::prefs
