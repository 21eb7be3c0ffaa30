#include "Carbon/internal/FileReferences.h"

#include <sys/stat.h>

#include <cerrno>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "CoreFoundation/CFString.h"
#include "Carbon/internal/FileErrors.h"

namespace qvcarbon {

namespace {

// Paths are interned so that an FSRef stays a small value; the table only grows.
struct PathTable {
  std::mutex lock;
  std::vector<std::string> paths{std::string()};
  std::unordered_map<std::string, UInt32> ids;

  UInt32 Intern(const std::string& path) {
    std::lock_guard<std::mutex> guard(lock);
    auto it = ids.find(path);
    if (it != ids.end()) return it->second;
    UInt32 id = static_cast<UInt32>(paths.size());
    paths.push_back(path);
    ids.emplace(path, id);
    return id;
  }
  bool Get(UInt32 id, std::string* out) {
    std::lock_guard<std::mutex> guard(lock);
    if (id == 0 || id >= paths.size()) return false;
    *out = paths[id];
    return true;
  }
};

PathTable& Paths() {
  static PathTable* table = new PathTable;
  return *table;
}

struct VolumeTable {
  std::mutex lock;
  struct Volume {
    UInt64 device;
    std::string pathOnIt;
  };
  std::vector<Volume> volumes;
};

VolumeTable& Volumes() {
  static VolumeTable* table = new VolumeTable;
  return *table;
}

constexpr FSVolumeRefNum kFirstVolume = -100;

}  // namespace

void MakeRefFromStat(const std::string& inPath, const struct stat& inStat, FSRef* outRef) {
  *outRef = FSRef{};
  outRef->device = inStat.st_dev;
  outRef->inode = inStat.st_ino;
  outRef->pathID = Paths().Intern(inPath);
  VolumeForDevice(inStat.st_dev, inPath);
}

OSErr MakeRefForPath(const std::string& inPath, FSRef* outRef, struct stat* outStat) {
  if (inPath.empty() || inPath[0] != '/') return paramErr;
  struct stat st;
  if (lstat(inPath.c_str(), &st) != 0) return FileErrorFromErrno(errno);
  MakeRefFromStat(inPath, st, outRef);
  if (outStat) *outStat = st;
  return noErr;
}

OSErr PathOfRef(const FSRef* inRef, std::string* outPath, struct stat* outStat) {
  if (!inRef) return paramErr;
  std::string path;
  if (!Paths().Get(inRef->pathID, &path)) return errFSBadFSRef;
  struct stat st;
  if (lstat(path.c_str(), &st) != 0 || st.st_dev != inRef->device || st.st_ino != inRef->inode) return fnfErr;
  *outPath = path;
  if (outStat) *outStat = st;
  return noErr;
}

OSErr ComponentFromName(UniCharCount inLength, const UniChar* inName, std::string* outComponent) {
  if (!inName || inLength == 0) return bdNamErr;
  CFStringRef name = CFStringCreateWithCharacters(kCFAllocatorDefault, inName, static_cast<CFIndex>(inLength));
  if (!name) return bdNamErr;
  const CFRange all = CFRangeMake(0, CFStringGetLength(name));
  CFIndex size = 0;
  // A lone surrogate has no UTF-8 form: such a name cannot be on disk.
  const CFIndex converted = CFStringGetBytes(name, all, kCFStringEncodingUTF8, 0, false, nullptr, 0, &size);
  std::string text(static_cast<size_t>(size), '\0');
  if (converted == all.length)
    CFStringGetBytes(name, all, kCFStringEncodingUTF8, 0, false, reinterpret_cast<UInt8*>(text.data()), size, &size);
  CFRelease(name);
  if (converted != all.length) return bdNamErr;
  if (text == "." || text == ".." || text.find('/') != std::string::npos || text.find('\0') != std::string::npos)
    return bdNamErr;
  *outComponent = text;
  return noErr;
}

std::string JoinPath(const std::string& inFolder, const std::string& inComponent) {
  return inFolder == "/" ? "/" + inComponent : inFolder + "/" + inComponent;
}

std::string ParentPath(const std::string& inPath) {
  const size_t slash = inPath.rfind('/');
  if (slash == std::string::npos) return std::string();
  return slash == 0 ? std::string("/") : inPath.substr(0, slash);
}

std::string LastComponent(const std::string& inPath) {
  const size_t slash = inPath.rfind('/');
  return slash == std::string::npos ? inPath : inPath.substr(slash + 1);
}

std::string NearestExistingPath(const std::string& inPath, struct stat* outStat) {
  std::string path = inPath;
  while (lstat(path.c_str(), outStat) != 0 && path != "/") path = ParentPath(path);
  return path;
}

FSVolumeRefNum VolumeForDevice(UInt64 inDevice, const std::string& inPathOnIt) {
  VolumeTable& table = Volumes();
  std::lock_guard<std::mutex> guard(table.lock);
  for (size_t i = 0; i < table.volumes.size(); ++i)
    if (table.volumes[i].device == inDevice) return static_cast<FSVolumeRefNum>(kFirstVolume - static_cast<int>(i));
  table.volumes.push_back({inDevice, inPathOnIt});
  return static_cast<FSVolumeRefNum>(kFirstVolume - static_cast<int>(table.volumes.size() - 1));
}

bool DeviceForVolume(FSVolumeRefNum inVolume, UInt64* outDevice, std::string* outPathOnIt) {
  VolumeTable& table = Volumes();
  std::lock_guard<std::mutex> guard(table.lock);
  const int index = kFirstVolume - inVolume;
  if (index < 0 || index >= static_cast<int>(table.volumes.size())) return false;
  if (outDevice) *outDevice = table.volumes[static_cast<size_t>(index)].device;
  if (outPathOnIt) *outPathOnIt = table.volumes[static_cast<size_t>(index)].pathOnIt;
  return true;
}

OSErr CreateFolders(const std::string& inPath) {
  if (inPath.empty() || inPath[0] != '/') return paramErr;
  for (size_t slash = inPath.find('/', 1); slash != std::string::npos; slash = inPath.find('/', slash + 1)) {
    if (mkdir(inPath.substr(0, slash).c_str(), 0700) != 0 && errno != EEXIST) return FileErrorFromErrno(errno);
  }
  if (mkdir(inPath.c_str(), 0700) != 0 && errno != EEXIST) return FileErrorFromErrno(errno);
  struct stat st;
  if (stat(inPath.c_str(), &st) != 0) return FileErrorFromErrno(errno);
  return S_ISDIR(st.st_mode) ? OSErr(noErr) : OSErr(dirNFErr);
}

}  // namespace qvcarbon
