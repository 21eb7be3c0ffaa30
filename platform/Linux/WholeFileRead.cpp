#include "Linux/WholeFileRead.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace qvlinux {

namespace {

WholeFileStatus StatusForErrno(int inError) {
  switch (inError) {
    case ENOENT:
    case ENOTDIR: return WholeFileStatus::kMissing;
    case EACCES:
    case EPERM:
    case ELOOP: return WholeFileStatus::kNotPermitted;
    default: return WholeFileStatus::kFailed;
  }
}

WholeFile Failure(WholeFile& ioFile, int inError) {
  ioFile.status = StatusForErrno(inError);
  ioFile.error = inError;
  return std::move(ioFile);
}

// The checks made before the file is opened and again on what was opened.
bool Refuse(WholeFile& ioFile, const WholeFileOptions& inOptions) {
  if (!S_ISREG(ioFile.info.st_mode))
    ioFile.status = WholeFileStatus::kNotRegularFile;
  else if (inOptions.mustBeOwnedByUser && ioFile.info.st_uid != geteuid())
    ioFile.status = WholeFileStatus::kNotOwned;
  else if (ioFile.info.st_size < 0 || size_t(ioFile.info.st_size) > kMaximumWholeFileSize)
    ioFile.status = WholeFileStatus::kTooLarge;
  else
    return false;
  return true;
}

}  // namespace

WholeFile ReadWholeFile(const std::string& inPath, const WholeFileOptions& inOptions) {
  WholeFile file;
  // Looked at first, so that a FIFO or a device is never opened at all (opening some devices
  // does something).
  if (stat(inPath.c_str(), &file.info) != 0) return Failure(file, errno);
  file.exists = true;
  if (Refuse(file, inOptions)) return file;
  // Non-blocking, in case the path was replaced by a FIFO in between.
  const int fd = open(inPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return Failure(file, errno);
  if (fstat(fd, &file.info) != 0) {
    const int error = errno;
    close(fd);
    return Failure(file, error);
  }
  if (Refuse(file, inOptions)) {
    close(fd);
    return file;
  }
  if (inOptions.readBytes) {
    // The size is a hint only: a file may grow or shrink while it is read. One byte more than
    // the limit is room enough to see that it grew past it.
    constexpr size_t kRoom = kMaximumWholeFileSize + 1;
    file.bytes.resize(std::min(std::max(size_t(file.info.st_size) + 1, size_t(4096)), kRoom));
    size_t used = 0;
    for (;;) {
      if (used == file.bytes.size()) {
        if (used == kRoom) break;
        file.bytes.resize(std::min(used * 2, kRoom));
      }
      const ssize_t got = read(fd, file.bytes.data() + used, file.bytes.size() - used);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        const int error = errno;
        close(fd);
        file.bytes.clear();
        return Failure(file, error);
      }
      if (got == 0) break;
      used += size_t(got);
    }
    if (used > kMaximumWholeFileSize) {
      close(fd);
      file.bytes.clear();
      file.status = WholeFileStatus::kTooLarge;
      return file;
    }
    file.bytes.resize(used);
  }
  close(fd);
  file.status = WholeFileStatus::kRead;
  return file;
}

std::string DescribeWholeFileFailure(const std::string& inPath, const WholeFile& inFile) {
  switch (inFile.status) {
    case WholeFileStatus::kRead: return inPath + " was read";
    case WholeFileStatus::kNotRegularFile: return inPath + " is not a regular file";
    case WholeFileStatus::kNotOwned:
      return inPath + " belongs to another user (uid " + std::to_string(inFile.info.st_uid) + ")";
    case WholeFileStatus::kTooLarge:
      return inPath + " is larger than " + std::to_string(kMaximumWholeFileSize >> 20) + " MB";
    default: return "cannot read " + inPath + ": " + std::strerror(inFile.error);
  }
}

}  // namespace qvlinux
