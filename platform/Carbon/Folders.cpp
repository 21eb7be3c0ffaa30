#include "Carbon/Folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "Carbon/internal/FileErrors.h"
#include "Carbon/internal/FileReferences.h"
#include "CoreFoundation/XdgBaseDirectories.h"
#include "Carbon/internal/Trash.h"
#include "Carbon/internal/UserFolders.h"

namespace qvcarbon {

std::string HomeFolder() {
  const std::string home = qvcf::HomeFolder();
  return home.empty() ? "/" : home;
}

namespace {

std::string BaseFolder(const char* variable, const char* homeRelativeDefault) {
  const std::string folder = qvcf::XdgBaseFolder(variable, homeRelativeDefault);
  return folder.empty() ? HomeFolder() + homeRelativeDefault : folder;
}

std::vector<std::string> SystemDataFolders() {
  const char* value = std::getenv("XDG_DATA_DIRS");
  std::vector<std::string> folders;
  std::stringstream list(value && *value ? value : "/usr/local/share:/usr/share");
  for (std::string folder; std::getline(list, folder, ':');)
    if (!folder.empty() && folder[0] == '/') folders.push_back(folder);
  if (folders.empty()) folders = {"/usr/local/share", "/usr/share"};
  return folders;
}

bool IsPrivateFolder(const struct stat& st) {
  return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 0777) == 0700;
}

// The runtime directory counts only when it is what the base-directory rules promise.
std::string TemporaryFolderPath() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  struct stat st;
  if (runtime && runtime[0] == '/' && lstat(runtime, &st) == 0 && IsPrivateFolder(st))
    return std::string(runtime) + "/quorvane";
  return "/tmp/quorvane-" + std::to_string(getuid());
}

OSErr TemporaryFolder(bool create, std::string* outPath) {
  const std::string path = TemporaryFolderPath();
  if (create && mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return FileErrorFromErrno(errno);
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return FileErrorFromErrno(errno);
  // In a shared /tmp anyone may have made it first: only our own private folder will do.
  if (!IsPrivateFolder(st)) return permErr;
  *outPath = path;
  return noErr;
}

// The files/ folder of the Trash for that device.
OSErr TrashFilesFolder(UInt64 device, const std::string& pathOnIt, bool create, std::string* outPath) {
  TrashPlace place;
  const OSErr err = FindTrash(device, pathOnIt, create, &place);
  if (err == noErr) *outPath = place.trash + "/files";
  return err;
}

OSErr UserFolder(OSType type, bool create, std::string* outPath) {
  std::string path;
  switch (type) {
    case kPreferencesFolderType: path = BaseFolder("XDG_CONFIG_HOME", "/.config"); break;
    case kLogsFolderType: path = BaseFolder("XDG_STATE_HOME", "/.local/state"); break;
    case kApplicationSupportFolderType: path = DataHomeFolder(); break;
    case kCachedDataFolderType: path = BaseFolder("XDG_CACHE_HOME", "/.cache"); break;
    case kApplicationsFolderType: path = DataHomeFolder() + "/applications"; break;
    case kTemporaryItemsFolderType:
    case kTemporaryFolderType: return TemporaryFolder(create, outPath);
    case kTrashFolderType: {
      // The device of the home Trash is that of the nearest folder that exists on its way.
      struct stat st;
      const std::string probe = NearestExistingPath(DataHomeFolder(), &st);
      return TrashFilesFolder(st.st_dev, probe, create, outPath);
    }
    default: return fnfErr;
  }
  if (create) {
    const OSErr err = CreateFolders(path);
    if (err != noErr) return err;
  }
  *outPath = path;
  return noErr;
}

OSErr SystemFolder(FSVolumeRefNum domain, OSType type, std::string* outPath) {
  if (type != kApplicationsFolderType) return fnfErr;
  const std::vector<std::string> folders = SystemDataFolders();
  *outPath = (domain == kLocalDomain ? folders.front() : folders.back()) + "/applications";
  return noErr;
}

OSErr VolumeFolder(FSVolumeRefNum volume, OSType type, bool create, std::string* outPath) {
  UInt64 device = 0;
  std::string pathOnIt;
  if (!DeviceForVolume(volume, &device, &pathOnIt)) return nsvErr;
  if (type == kTrashFolderType) return TrashFilesFolder(device, pathOnIt, create, outPath);
  std::string path;
  const OSErr err = UserFolder(type, create, &path);
  if (err != noErr) return err;
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || st.st_dev != device) return fnfErr;
  *outPath = path;
  return noErr;
}

}  // namespace

std::string DataHomeFolder() { return BaseFolder("XDG_DATA_HOME", "/.local/share"); }

}  // namespace qvcarbon

OSErr FSFindFolder(FSVolumeRefNum vRefNum, OSType folderType, Boolean createFolder, FSRef* foundRef) {
  if (!foundRef) return paramErr;
  std::string path;
  OSErr err;
  switch (vRefNum) {
    case kUserDomain:
    case kOnAppropriateDisk:
    case kOnSystemDisk: err = qvcarbon::UserFolder(folderType, createFolder, &path); break;
    case kLocalDomain:
    case kSystemDomain: err = qvcarbon::SystemFolder(vRefNum, folderType, &path); break;
    case kNetworkDomain: err = fnfErr; break;
    default: err = qvcarbon::VolumeFolder(vRefNum, folderType, createFolder, &path); break;
  }
  if (err != noErr) return err;
  // The user may keep a folder elsewhere through a link: the reference names the real folder.
  Boolean isDirectory = false;
  err = FSPathMakeRef(reinterpret_cast<const UInt8*>(path.c_str()), foundRef, &isDirectory);
  if (err != noErr) return err;
  return isDirectory ? OSErr(noErr) : OSErr(dirNFErr);
}
