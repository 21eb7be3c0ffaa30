#include "Carbon/Files.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "CoreFoundation/CFString.h"
#include "CoreFoundation/CFURL.h"
#include "Carbon/internal/FileErrors.h"
#include "Carbon/internal/FileReferences.h"
#include "Carbon/internal/SafeSaveTemporaries.h"

using qvcarbon::FileErrorFromErrno;

namespace {

// Where the Finder information of a file is kept.
constexpr const char* kFinderInfoAttribute = "user.quorvane.FinderInfo";

std::atomic<bool> gForceExchangeFallback{false};

std::string AbsolutePath(const char* path) {
  std::string p(path);
  if (!p.empty() && p[0] != '/') {
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd)) p = std::string(cwd) + "/" + p;
  }
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

OSStatus FinishRef(OSStatus status, const struct stat& st, Boolean* isDirectory) {
  if (status == noErr && isDirectory) *isDirectory = S_ISDIR(st.st_mode);
  return status;
}

OSErr ChildPath(const FSRef* parentRef, UniCharCount nameLength, const UniChar* name, std::string* outPath) {
  std::string parent;
  struct stat st;
  OSErr err = qvcarbon::PathOfRef(parentRef, &parent, &st);
  if (err != noErr) return err;
  if (!S_ISDIR(st.st_mode)) return errFSNotAFolder;
  std::string component;
  err = qvcarbon::ComponentFromName(nameLength, name, &component);
  if (err != noErr) return err;
  *outPath = qvcarbon::JoinPath(parent, component);
  return noErr;
}

OSErr ReadFinderInfo(const std::string& path, UInt8 (&out)[16]) {
  std::memset(out, 0, sizeof out);
  const ssize_t got = lgetxattr(path.c_str(), kFinderInfoAttribute, out, sizeof out);
  if (got >= 0) return noErr;
  // No record yet, or a file system that cannot hold one: the information is all zero.
  if (errno == ENODATA || errno == ENOTSUP) return noErr;
  return FileErrorFromErrno(errno);
}

OSErr WriteFinderInfo(const std::string& path, const UInt8 (&info)[16]) {
  if (lsetxattr(path.c_str(), kFinderInfoAttribute, info, sizeof info, 0) == 0) return noErr;
  return FileErrorFromErrno(errno);
}

// Writes a file's data to the disk; a link or a folder has none of its own to write.
OSErr SyncObject(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return errno == ELOOP ? OSErr(noErr) : FileErrorFromErrno(errno);
  const int result = fsync(fd);
  const int error = errno;
  close(fd);
  return result == 0 || error == EINVAL ? OSErr(noErr) : FileErrorFromErrno(error);
}

void SyncFolder(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// The exchange where one-step swaps are missing: destination linked aside, the source
// renamed over the destination, the old destination renamed to the source's path. The link is
// named as safe-save temporaries are: it fits any name's folder, and a crash's leftover is swept.
OSErr ExchangeThroughLink(const std::string& source, const std::string& destination) {
  const std::string aside =
      qvcarbon::JoinPath(qvcarbon::ParentPath(destination), ".qv-exchange" + qvcarbon::SafeSaveSuffix());
  if (link(destination.c_str(), aside.c_str()) != 0) return FileErrorFromErrno(errno);
  if (rename(source.c_str(), destination.c_str()) != 0) {
    const int error = errno;
    unlink(aside.c_str());
    return FileErrorFromErrno(error);
  }
  if (rename(aside.c_str(), source.c_str()) != 0) return FileErrorFromErrno(errno);
  return noErr;
}

}  // namespace

namespace qvcarbon {

void SetExchangeFallbackForTesting(bool inForce) { gForceExchangeFallback = inForce; }

}  // namespace qvcarbon

OSStatus FSPathMakeRef(const UInt8* path, FSRef* ref, Boolean* isDirectory) {
  return FSPathMakeRefWithOptions(path, kFSPathMakeRefDefaultOptions, ref, isDirectory);
}

OSStatus FSPathMakeRefWithOptions(const UInt8* path, OptionBits options, FSRef* ref, Boolean* isDirectory) {
  if (!path || !ref || !*path) return paramErr;
  const std::string absolute = AbsolutePath(reinterpret_cast<const char*>(path));
  const std::string leaf = qvcarbon::LastComponent(absolute);
  std::string resolved;
  if ((options & kFSPathMakeRefDoNotFollowLeafSymlink) && absolute != "/" && leaf != "." && leaf != "..") {
    char* folder = realpath(qvcarbon::ParentPath(absolute).c_str(), nullptr);
    if (!folder) return FileErrorFromErrno(errno);
    resolved = qvcarbon::JoinPath(folder, leaf);
    std::free(folder);
  } else {
    char* real = realpath(absolute.c_str(), nullptr);
    if (!real) return FileErrorFromErrno(errno);
    resolved = real;
    std::free(real);
  }
  struct stat st;
  return FinishRef(qvcarbon::MakeRefForPath(resolved, ref, &st), st, isDirectory);
}

OSStatus FSRefMakePath(const FSRef* ref, UInt8* path, UInt32 pathBufferSize) {
  if (!ref || !path || pathBufferSize == 0) return paramErr;
  std::string p;
  const OSErr err = qvcarbon::PathOfRef(ref, &p);
  if (err != noErr) return err == errFSBadFSRef ? OSErr(paramErr) : err;
  if (p.size() + 1 > pathBufferSize) return bdNamErr;
  std::memcpy(path, p.c_str(), p.size() + 1);
  return noErr;
}

OSErr FSCompareFSRefs(const FSRef* ref1, const FSRef* ref2) {
  if (!ref1 || !ref2) return paramErr;
  if (ref1->device != ref2->device) return diffVolErr;
  return ref1->inode == ref2->inode ? OSErr(noErr) : OSErr(errFSRefsDifferent);
}

Boolean CFURLGetFSRef(CFURLRef url, FSRef* fsRef) {
  if (!url || !fsRef) return false;
  std::vector<UInt8> buffer(PATH_MAX * 4);
  if (!CFURLGetFileSystemRepresentation(url, true, buffer.data(), static_cast<CFIndex>(buffer.size()))) return false;
  return FSPathMakeRef(buffer.data(), fsRef, nullptr) == noErr;
}

CFURLRef CFURLCreateFromFSRef(CFAllocatorRef allocator, const FSRef* fsRef) {
  std::string path;
  struct stat st;
  if (qvcarbon::PathOfRef(fsRef, &path, &st) != noErr) return nullptr;
  return CFURLCreateFromFileSystemRepresentation(allocator, reinterpret_cast<const UInt8*>(path.c_str()),
                                                 static_cast<CFIndex>(path.size()), S_ISDIR(st.st_mode));
}

OSErr FSMakeFSRefUnicode(const FSRef* parentRef, UniCharCount nameLength, const UniChar* name, TextEncoding,
                         FSRef* newRef) {
  if (!newRef) return paramErr;
  std::string path;
  const OSErr err = ChildPath(parentRef, nameLength, name, &path);
  return err != noErr ? err : qvcarbon::MakeRefForPath(path, newRef);
}

OSErr FSCreateFileUnicode(const FSRef* parentRef, UniCharCount nameLength, const UniChar* name,
                          FSCatalogInfoBitmap whichInfo, const FSCatalogInfo* catalogInfo, FSRef* newRef) {
  std::string path;
  OSErr err = ChildPath(parentRef, nameLength, name, &path);
  if (err != noErr) return err;
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return FileErrorFromErrno(errno);
  struct stat st;
  const bool statted = fstat(fd, &st) == 0;
  const int statError = errno;
  close(fd);
  if (!statted) return FileErrorFromErrno(statError);
  FSRef made;
  qvcarbon::MakeRefFromStat(path, st, &made);
  if ((whichInfo & kFSCatInfoFinderInfo) && catalogInfo) {
    err = WriteFinderInfo(path, catalogInfo->finderInfo);
    if (err != noErr) return err;
  }
  if (newRef) *newRef = made;
  return noErr;
}

OSErr FSCreateDirectoryUnicode(const FSRef* parentRef, UniCharCount nameLength, const UniChar* name,
                               FSCatalogInfoBitmap whichInfo, const FSCatalogInfo* catalogInfo, FSRef* newRef) {
  std::string path;
  OSErr err = ChildPath(parentRef, nameLength, name, &path);
  if (err != noErr) return err;
  if (mkdir(path.c_str(), 0700) != 0) return FileErrorFromErrno(errno);
  FSRef made;
  struct stat st;
  err = qvcarbon::MakeRefForPath(path, &made, &st);
  if (err != noErr) return err;
  if (!S_ISDIR(st.st_mode)) return fnfErr;  // replaced in between
  if ((whichInfo & kFSCatInfoFinderInfo) && catalogInfo) {
    err = WriteFinderInfo(path, catalogInfo->finderInfo);
    if (err != noErr) return err;
  }
  if (newRef) *newRef = made;
  return noErr;
}

OSErr FSGetCatalogInfo(const FSRef* ref, FSCatalogInfoBitmap whichInfo, FSCatalogInfo* catalogInfo,
                       HFSUniStr255* outName, FSRef* parentRef) {
  std::string path;
  struct stat st;
  OSErr err = qvcarbon::PathOfRef(ref, &path, &st);
  if (err != noErr) return err;
  if (catalogInfo) {
    if (whichInfo & kFSCatInfoNodeFlags) catalogInfo->nodeFlags = S_ISDIR(st.st_mode) ? kFSNodeIsDirectoryMask : 0;
    if (whichInfo & kFSCatInfoVolume) catalogInfo->volume = qvcarbon::VolumeForDevice(st.st_dev, path);
    if (whichInfo & kFSCatInfoDataSizes) catalogInfo->dataLogicalSize = static_cast<UInt64>(st.st_size);
    if (whichInfo & kFSCatInfoFinderInfo) {
      err = ReadFinderInfo(path, catalogInfo->finderInfo);
      if (err != noErr) return err;
    }
  }
  if (outName) {
    const std::string leaf = path == "/" ? path : qvcarbon::LastComponent(path);
    CFStringRef name = CFStringCreateWithBytes(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(leaf.data()),
                                               static_cast<CFIndex>(leaf.size()), kCFStringEncodingUTF8, false);
    if (!name) return bdNamErr;  // not UTF-8: no Unicode name can be given
    const CFIndex length = CFStringGetLength(name) < 255 ? CFStringGetLength(name) : 255;
    outName->length = static_cast<UInt16>(length);
    CFStringGetCharacters(name, CFRangeMake(0, length), outName->unicode);
    CFRelease(name);
  }
  if (parentRef) {
    if (path == "/") return fnfErr;
    err = qvcarbon::MakeRefForPath(qvcarbon::ParentPath(path), parentRef);
    if (err != noErr) return err;
  }
  return noErr;
}

OSErr FSSetCatalogInfo(const FSRef* ref, FSCatalogInfoBitmap whichInfo, const FSCatalogInfo* catalogInfo) {
  if (!catalogInfo || (whichInfo & ~kFSCatInfoFinderInfo) != 0) return paramErr;
  std::string path;
  const OSErr err = qvcarbon::PathOfRef(ref, &path);
  if (err != noErr) return err;
  return (whichInfo & kFSCatInfoFinderInfo) ? WriteFinderInfo(path, catalogInfo->finderInfo) : OSErr(noErr);
}

OSErr FSDeleteObject(const FSRef* ref) {
  std::string path;
  struct stat st;
  const OSErr err = qvcarbon::PathOfRef(ref, &path, &st);
  if (err != noErr) return err;
  const int result = S_ISDIR(st.st_mode) ? rmdir(path.c_str()) : unlink(path.c_str());
  return result == 0 ? OSErr(noErr) : FileErrorFromErrno(errno);
}

OSErr FSRenameUnicode(const FSRef* ref, UniCharCount nameLength, const UniChar* name, TextEncoding,
                      FSRef* newRef) {
  std::string source;
  OSErr err = qvcarbon::PathOfRef(ref, &source);
  if (err != noErr) return err;
  std::string component;
  if ((err = qvcarbon::ComponentFromName(nameLength, name, &component)) != noErr) return err;
  const std::string destination = qvcarbon::JoinPath(qvcarbon::ParentPath(source), component);
  if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, destination.c_str(), RENAME_NOREPLACE) != 0) {
    const int error = errno;
    if (error != EINVAL && error != ENOSYS && error != ENOTSUP) return FileErrorFromErrno(error);
    // Without a rename that refuses to replace: a new link fails when the name is taken.
    if (link(source.c_str(), destination.c_str()) != 0) return FileErrorFromErrno(errno);
    if (unlink(source.c_str()) != 0) {
      const int unlinkError = errno;
      unlink(destination.c_str());
      return FileErrorFromErrno(unlinkError);
    }
  }
  SyncFolder(qvcarbon::ParentPath(source));
  return newRef ? qvcarbon::MakeRefForPath(destination, newRef) : OSErr(noErr);
}

OSErr FSExchangeObjects(const FSRef* ref, const FSRef* destRef) {
  std::string source, destination;
  OSErr err = qvcarbon::PathOfRef(ref, &source);
  if (err == noErr) err = qvcarbon::PathOfRef(destRef, &destination);
  if (err != noErr) return err;
  if (ref->device != destRef->device) return diffVolErr;
  // Both contents reach the disk before either name changes, so a crash leaves one whole file.
  if ((err = SyncObject(source)) != noErr || (err = SyncObject(destination)) != noErr) return err;
  if (gForceExchangeFallback ||
      renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, destination.c_str(), RENAME_EXCHANGE) != 0) {
    const int error = gForceExchangeFallback ? EINVAL : errno;
    if (error != EINVAL && error != ENOSYS && error != ENOTSUP) return FileErrorFromErrno(error);
    if ((err = ExchangeThroughLink(source, destination)) != noErr) return err;
  }
  SyncFolder(qvcarbon::ParentPath(source));
  if (qvcarbon::ParentPath(destination) != qvcarbon::ParentPath(source))
    SyncFolder(qvcarbon::ParentPath(destination));
  return noErr;
}

OSErr FSGetDataForkName(HFSUniStr255* dataForkName) {
  if (!dataForkName) return paramErr;
  dataForkName->length = 0;
  return noErr;
}
