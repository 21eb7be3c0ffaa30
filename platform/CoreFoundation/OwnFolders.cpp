#include "CoreFoundation/OwnFolders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>

namespace qvcf {

namespace {

bool IsFirstRefusal(const std::string& inPath) {
  static std::mutex mutex;
  static std::set<std::string> refused;
  std::lock_guard<std::mutex> lock(mutex);
  return refused.insert(inPath).second;
}

std::string ModeText(mode_t inMode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", unsigned(inMode & 07777));
  return text;
}

OwnFolder Failed(const std::string& inWhat, const std::string& inPath, int inError) {
  OwnFolder folder;
  folder.problem = inWhat + " " + inPath + ": " + std::strerror(inError);
  return folder;
}

}  // namespace

OwnFolder OpenOwnFolder(const std::string& inPath, bool inCreate) {
  // The checks are made on the folder opened, so that it cannot be swapped in between.
  const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
  int fd = open(inPath.c_str(), flags);
  if (fd < 0 && errno == ENOENT && inCreate) {
    if (!CreatePrivateFolders(inPath)) return Failed("cannot create the folder", inPath, errno);
    fd = open(inPath.c_str(), flags);
  }
  if (fd < 0) {
    if (errno == ENOENT) {
      OwnFolder missing;
      missing.status = OwnFolderStatus::kMissing;
      return missing;
    }
    return Failed("cannot open the folder", inPath, errno);
  }
  struct stat info;
  if (fstat(fd, &info) != 0) {
    const int error = errno;
    close(fd);
    return Failed("cannot examine the folder", inPath, error);
  }
  OwnFolder folder;
  if (info.st_uid != geteuid()) {
    close(fd);
    folder.status = OwnFolderStatus::kRefused;
    folder.problem = "the folder " + inPath + " belongs to another user (uid " + std::to_string(info.st_uid) +
                     ", mode " + ModeText(info.st_mode) + ")";
    folder.firstRefusal = IsFirstRefusal(inPath);
    return folder;
  }
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0 && fchmod(fd, 0700) != 0) {
    const int error = errno;
    close(fd);
    return Failed("cannot make private the folder", inPath, error);
  }
  folder.status = OwnFolderStatus::kOpen;
  folder.descriptor = fd;
  return folder;
}

bool CreatePrivateFolders(const std::string& inPath) {
  if (inPath.empty()) {
    errno = ENOENT;
    return false;
  }
  for (size_t slash = inPath.find('/', 1); slash != std::string::npos; slash = inPath.find('/', slash + 1)) {
    if (mkdir(inPath.substr(0, slash).c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return mkdir(inPath.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace qvcf
