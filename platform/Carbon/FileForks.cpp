// Data forks are open file descriptors; only descriptors opened here are accepted as forks.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <string>
#include <unordered_set>

#include "Carbon/Files.h"
#include "Carbon/internal/FileErrors.h"
#include "Carbon/internal/FileReferences.h"

using qvcarbon::FileErrorFromErrno;

namespace {

struct ForkTable {
  std::mutex lock;
  std::unordered_set<FSIORefNum> open;
};

ForkTable& Forks() {
  static ForkTable* table = new ForkTable;
  return *table;
}

bool IsFork(FSIORefNum fork) {
  ForkTable& table = Forks();
  std::lock_guard<std::mutex> guard(table.lock);
  return table.open.count(fork) != 0;
}

// The absolute offset that a position mode and offset name; the cache hint bits are ignored.
OSErr ResolvePosition(FSIORefNum fork, UInt16 positionMode, SInt64 offset, SInt64* outPosition) {
  SInt64 base = 0;
  switch (positionMode & 0x03) {
    case fsAtMark:
      offset = 0;
      [[fallthrough]];
    case fsFromMark:
      base = lseek(fork, 0, SEEK_CUR);
      break;
    case fsFromStart:
      base = 0;
      break;
    case fsFromLEOF: {
      struct stat st;
      if (fstat(fork, &st) != 0) return FileErrorFromErrno(errno);
      base = st.st_size;
      break;
    }
  }
  if (base < 0) return FileErrorFromErrno(errno);
  if (base + offset < 0) return posErr;
  *outPosition = base + offset;
  return noErr;
}

OSErr SizeOf(FSIORefNum fork, SInt64* outSize) {
  struct stat st;
  if (fstat(fork, &st) != 0) return FileErrorFromErrno(errno);
  *outSize = st.st_size;
  return noErr;
}

}  // namespace

OSErr FSOpenFork(const FSRef* ref, UniCharCount forkNameLength, const UniChar*, SInt8 permissions,
                 FSIORefNum* forkRefNum) {
  if (!forkRefNum) return paramErr;
  if (forkNameLength != 0) return errFSForkNotFound;
  std::string path;
  struct stat before;
  OSErr err = qvcarbon::PathOfRef(ref, &path, &before);
  if (err != noErr) return err;
  if (S_ISDIR(before.st_mode)) return notAFileErr;
  int flags = O_NOFOLLOW | O_CLOEXEC;
  switch (permissions) {
    case fsRdPerm: flags |= O_RDONLY; break;
    case fsWrPerm: flags |= O_WRONLY; break;
    case fsRdWrPerm:
    case fsCurPerm: flags |= O_RDWR; break;
    default: return paramErr;
  }
  int fd = open(path.c_str(), flags);
  if (fd < 0 && permissions == fsCurPerm && (errno == EACCES || errno == EROFS))
    fd = open(path.c_str(), (flags & ~O_RDWR) | O_RDONLY);
  if (fd < 0) return errno == EACCES ? OSErr(permErr) : FileErrorFromErrno(errno);
  // The path may have been given another object between the check and the open.
  struct stat opened;
  if (fstat(fd, &opened) != 0 || opened.st_dev != ref->device || opened.st_ino != ref->inode) {
    close(fd);
    return fnfErr;
  }
  ForkTable& table = Forks();
  std::lock_guard<std::mutex> guard(table.lock);
  table.open.insert(fd);
  *forkRefNum = fd;
  return noErr;
}

namespace {

// Moves up to `requestCount` bytes at the position the mode names, one system call at a
// time; the mark ends after what was moved. `move` answers what read or write answer.
template <class Move>
OSErr Transfer(FSIORefNum fork, UInt16 positionMode, SInt64 positionOffset, ByteCount requestCount, bool hasBuffer,
               ByteCount* actualCount, OSErr errorAtNothing, Move move) {
  if (actualCount) *actualCount = 0;
  if (!IsFork(fork)) return rfNumErr;
  if (!hasBuffer && requestCount) return paramErr;
  SInt64 position = 0;
  OSErr err = ResolvePosition(fork, positionMode, positionOffset, &position);
  if (err != noErr) return err;
  ByteCount done = 0;
  while (done < requestCount) {
    const ssize_t moved = move(done, static_cast<off_t>(position + static_cast<SInt64>(done)));
    if (moved < 0 && errno == EINTR) continue;
    if (moved <= 0) {
      err = moved == 0 ? errorAtNothing : FileErrorFromErrno(errno);
      break;
    }
    done += static_cast<ByteCount>(moved);
  }
  lseek(fork, static_cast<off_t>(position + static_cast<SInt64>(done)), SEEK_SET);
  if (actualCount) *actualCount = done;
  return err;
}

}  // namespace

OSErr FSReadFork(FSIORefNum forkRefNum, UInt16 positionMode, SInt64 positionOffset, ByteCount requestCount,
                 void* buffer, ByteCount* actualCount) {
  return Transfer(forkRefNum, positionMode, positionOffset, requestCount, buffer != nullptr, actualCount, eofErr,
                  [&](ByteCount done, off_t at) {
                    return pread(forkRefNum, static_cast<char*>(buffer) + done, requestCount - done, at);
                  });
}

OSErr FSWriteFork(FSIORefNum forkRefNum, UInt16 positionMode, SInt64 positionOffset, ByteCount requestCount,
                  const void* buffer, ByteCount* actualCount) {
  if (!IsFork(forkRefNum)) return rfNumErr;
  const OSErr err = Transfer(forkRefNum, positionMode, positionOffset, requestCount, buffer != nullptr, actualCount,
                             ioErr, [&](ByteCount done, off_t at) {
                               return pwrite(forkRefNum, static_cast<const char*>(buffer) + done, requestCount - done,
                                             at);
                             });
  // The descriptor is a fork: a bad descriptor here means one opened for reading only.
  return err == rfNumErr ? OSErr(wrPermErr) : err;
}

OSErr FSGetForkPosition(FSIORefNum forkRefNum, SInt64* position) {
  if (!IsFork(forkRefNum)) return rfNumErr;
  if (!position) return paramErr;
  const off_t at = lseek(forkRefNum, 0, SEEK_CUR);
  if (at < 0) return FileErrorFromErrno(errno);
  *position = at;
  return noErr;
}

OSErr FSSetForkPosition(FSIORefNum forkRefNum, UInt16 positionMode, SInt64 positionOffset) {
  if (!IsFork(forkRefNum)) return rfNumErr;
  SInt64 position = 0, size = 0;
  OSErr err = ResolvePosition(forkRefNum, positionMode, positionOffset, &position);
  if (err == noErr) err = SizeOf(forkRefNum, &size);
  if (err != noErr) return err;
  if (position > size) return posErr;
  return lseek(forkRefNum, static_cast<off_t>(position), SEEK_SET) < 0 ? FileErrorFromErrno(errno) : OSErr(noErr);
}

OSErr FSGetForkSize(FSIORefNum forkRefNum, SInt64* forkSize) {
  if (!IsFork(forkRefNum)) return rfNumErr;
  if (!forkSize) return paramErr;
  return SizeOf(forkRefNum, forkSize);
}

OSErr FSSetForkSize(FSIORefNum forkRefNum, UInt16 positionMode, SInt64 positionOffset) {
  if (!IsFork(forkRefNum)) return rfNumErr;
  SInt64 size = 0;
  OSErr err = ResolvePosition(forkRefNum, positionMode, positionOffset, &size);
  if (err != noErr) return err;
  if (ftruncate(forkRefNum, static_cast<off_t>(size)) != 0)
    return errno == EINVAL || errno == EBADF ? OSErr(wrPermErr) : FileErrorFromErrno(errno);
  // The mark never stays past the end.
  if (lseek(forkRefNum, 0, SEEK_CUR) > size) lseek(forkRefNum, static_cast<off_t>(size), SEEK_SET);
  return noErr;
}

OSErr FSFlushFork(FSIORefNum forkRefNum) {
  if (!IsFork(forkRefNum)) return rfNumErr;
  if (fsync(forkRefNum) == 0 || errno == EINVAL) return noErr;
  return FileErrorFromErrno(errno);
}

OSErr FSCloseFork(FSIORefNum forkRefNum) {
  {
    ForkTable& table = Forks();
    std::lock_guard<std::mutex> guard(table.lock);
    if (table.open.erase(forkRefNum) == 0) return rfNumErr;
  }
  // The descriptor is released whatever close reports.
  return close(forkRefNum) == 0 ? OSErr(noErr) : FileErrorFromErrno(errno);
}
