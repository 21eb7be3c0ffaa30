#include "Files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "CFURL.h"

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
  std::string Get(UInt32 id) {
    std::lock_guard<std::mutex> guard(lock);
    return id < paths.size() ? paths[id] : std::string();
  }
};

PathTable& Table() {
  static PathTable table;
  return table;
}

std::string Absolute(const char* path) {
  std::string p(path);
  if (!p.empty() && p[0] != '/') {
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd)) p = std::string(cwd) + "/" + p;
  }
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

}  // namespace

OSStatus FSPathMakeRef(const UInt8* path, FSRef* ref, Boolean* isDirectory) {
  if (!path || !ref || !*path) return paramErr;
  std::string p = Absolute(reinterpret_cast<const char*>(path));
  struct stat st;
  if (stat(p.c_str(), &st) != 0) return fnfErr;
  std::memset(ref, 0, sizeof *ref);
  ref->device = st.st_dev;
  ref->inode = st.st_ino;
  ref->pathID = Table().Intern(p);
  if (isDirectory) *isDirectory = S_ISDIR(st.st_mode);
  return noErr;
}

OSStatus FSRefMakePath(const FSRef* ref, UInt8* path, UInt32 pathBufferSize) {
  if (!ref || !path || pathBufferSize == 0 || ref->pathID == 0) return paramErr;
  std::string p = Table().Get(ref->pathID);
  struct stat st;
  if (stat(p.c_str(), &st) != 0 || st.st_dev != ref->device || st.st_ino != ref->inode) return fnfErr;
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
  std::vector<UInt8> buffer(PATH_MAX * 4);
  if (FSRefMakePath(fsRef, buffer.data(), static_cast<UInt32>(buffer.size())) != noErr) return nullptr;
  struct stat st;
  bool isDir = stat(reinterpret_cast<const char*>(buffer.data()), &st) == 0 && S_ISDIR(st.st_mode);
  return CFURLCreateFromFileSystemRepresentation(allocator, buffer.data(),
                                                 static_cast<CFIndex>(std::strlen(reinterpret_cast<char*>(buffer.data()))),
                                                 isDir);
}
