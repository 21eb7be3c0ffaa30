// Domain files: stamps, whole-file reads, the writers' lock and the crash-safe replacement.
#include "internal/PreferencesFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>

#include "CFData.h"
#include "CFDictionary.h"
#include "CFPropertyList.h"
#include "CFString.h"
#include "CFURL.h"
#include "internal/CFStringInternal.h"

namespace qvcf::prefs {

namespace {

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

// A fresh name beside the domain file, created exclusively: a link or a file already there
// (another writer's, or left by a crash) is never opened.
int CreateTemporaryFile(const std::string& path, std::string& outTemporaryPath) {
  static std::minstd_rand random(std::random_device{}());
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".tmp-%d-%08x", int(getpid()), unsigned(random()));
    outTemporaryPath = path + suffix;
    const int fd = open(outTemporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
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
  out.exists = true;
  out.device = info.st_dev;
  out.inode = info.st_ino;
  out.size = info.st_size;
  out.modifiedSeconds = info.st_mtim.tv_sec;
  out.modifiedNanoseconds = info.st_mtim.tv_nsec;
  out.changedSeconds = info.st_ctim.tv_sec;
  out.changedNanoseconds = info.st_ctim.tv_nsec;
  return true;
}

DomainContents ReadDomainFile(const std::string& path) {
  DomainContents contents;
  if (!StampFile(path, contents.stamp)) {
    contents.outcome = ReadOutcome::kFailed;
    contents.problem = ErrnoText("cannot examine", path, errno);
    return contents;
  }
  if (!contents.stamp.exists) return contents;

  // A file replaced after the stamp was taken is read in its newer form, and the next stamp
  // differs, so it is only read once more.
  OwnedRef url(CFURLCreateFromFileSystemRepresentation(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(path.data()),
                                                       CFIndex(path.size()), false));
  CFDataRef data = nullptr;
  SInt32 error = 0;
  if (!CFURLCreateDataAndPropertiesFromResource(kCFAllocatorDefault, static_cast<CFURLRef>(url.get()), &data, nullptr,
                                                nullptr, &error) ||
      !data) {
    if (error == kCFURLResourceNotFoundError) {
      contents.stamp = FileStamp();
      return contents;
    }
    contents.outcome = ReadOutcome::kFailed;
    contents.problem = "cannot read " + path + " (error " + std::to_string(error) + ")";
    return contents;
  }
  OwnedRef bytes(data);
  CFStringRef parseError = nullptr;
  OwnedRef plist(CFPropertyListCreateFromXMLData(kCFAllocatorDefault, data, kCFPropertyListImmutable, &parseError));
  if (plist && CFGetTypeID(plist.get()) == CFDictionaryGetTypeID()) {
    contents.outcome = ReadOutcome::kRead;
    contents.values = std::move(plist);
    return contents;
  }
  contents.outcome = ReadOutcome::kUnreadable;
  contents.problem = plist ? std::string("its root is not a dictionary") : UTF8(parseError);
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

bool CreateFolders(const std::string& path) {
  if (mkdir(path.c_str(), 0700) == 0 || errno == EEXIST) return true;
  if (errno != ENOENT) return false;
  const std::string parent = FolderOf(path);
  if (parent == path || !CreateFolders(parent)) return false;
  return mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace qvcf::prefs
