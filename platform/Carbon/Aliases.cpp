#include "Carbon/Aliases.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>
#include <deque>
#include <string>
#include <utility>

#include "CoreFoundation/CFData.h"
#include "CoreFoundation/CFDictionary.h"
#include "CoreFoundation/CFNumber.h"
#include "CoreFoundation/CFPropertyList.h"
#include "CoreFoundation/CFString.h"
#include "Carbon/internal/FileReferences.h"

namespace {

constexpr SInt64 kAliasVersion = 1;
constexpr int kAncestorsSearched = 3;
constexpr int kSearchDepth = 3;
constexpr int kSearchBudget = 20000;

const CFStringRef kVersionKey = CFSTR("QuorvaneAlias");
const CFStringRef kPathKey = CFSTR("Path");
const CFStringRef kDeviceKey = CFSTR("Device");
const CFStringRef kInodeKey = CFSTR("Inode");
const CFStringRef kBirthKey = CFSTR("Birth");

struct Record {
  std::string path;
  UInt64 device = 0;
  UInt64 inode = 0;
  SInt64 birth = 0;  // 0: not known
};

// The creation time in nanoseconds; 0 where the file system keeps none.
SInt64 BirthTime(const std::string& path) {
  struct statx st;
  if (statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME, &st) != 0 || !(st.stx_mask & STATX_BTIME))
    return 0;
  return static_cast<SInt64>(st.stx_btime.tv_sec) * 1000000000 + st.stx_btime.tv_nsec;
}

bool IsRecordedObject(const std::string& path, const struct stat& st, const Record& record) {
  return st.st_dev == record.device && st.st_ino == record.inode &&
         (record.birth == 0 || BirthTime(path) == record.birth);
}

void SetNumber(CFMutableDictionaryRef dictionary, CFStringRef key, SInt64 value) {
  CFNumberRef number = CFNumberCreate(kCFAllocatorDefault, kCFNumberSInt64Type, &value);
  CFDictionarySetValue(dictionary, key, number);
  CFRelease(number);
}

bool GetNumber(CFDictionaryRef dictionary, CFStringRef key, SInt64* out) {
  CFTypeRef value = CFDictionaryGetValue(dictionary, key);
  return value && CFGetTypeID(value) == CFNumberGetTypeID() &&
         CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberSInt64Type, out);
}

bool GetPath(CFDictionaryRef dictionary, std::string* out) {
  CFTypeRef value = CFDictionaryGetValue(dictionary, kPathKey);
  if (!value || CFGetTypeID(value) != CFStringGetTypeID()) return false;
  CFStringRef path = static_cast<CFStringRef>(value);
  const CFRange all = CFRangeMake(0, CFStringGetLength(path));
  CFIndex size = 0;
  if (CFStringGetBytes(path, all, kCFStringEncodingUTF8, 0, false, nullptr, 0, &size) != all.length) return false;
  out->assign(static_cast<size_t>(size), '\0');
  CFStringGetBytes(path, all, kCFStringEncodingUTF8, 0, false, reinterpret_cast<UInt8*>(out->data()), size, &size);
  return !out->empty() && (*out)[0] == '/';
}

bool ReadRecord(AliasHandle alias, Record* out) {
  if (!alias || !*alias || GetHandleSize(alias) <= 0) return false;
  CFDataRef data = CFDataCreate(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(*alias), GetHandleSize(alias));
  CFPropertyListRef list = CFPropertyListCreateFromXMLData(kCFAllocatorDefault, data, kCFPropertyListImmutable, nullptr);
  CFRelease(data);
  if (!list) return false;
  bool good = false;
  if (CFGetTypeID(list) == CFDictionaryGetTypeID()) {
    CFDictionaryRef dictionary = static_cast<CFDictionaryRef>(list);
    SInt64 version = 0, device = 0, inode = 0;
    good = GetNumber(dictionary, kVersionKey, &version) && version == kAliasVersion &&
           GetNumber(dictionary, kDeviceKey, &device) && GetNumber(dictionary, kInodeKey, &inode) &&
           GetPath(dictionary, &out->path);
    if (!GetNumber(dictionary, kBirthKey, &out->birth)) out->birth = 0;
    out->device = static_cast<UInt64>(device);
    out->inode = static_cast<UInt64>(inode);
  }
  CFRelease(list);
  return good;
}

// Breadth first, so the nearest copy of the identity is the one found.
bool SearchFolder(const std::string& root, const Record& record, int* budget, std::string* found) {
  std::deque<std::pair<std::string, int>> folders{{root, 0}};
  while (!folders.empty() && *budget > 0) {
    auto [folder, depth] = folders.front();
    folders.pop_front();
    DIR* dir = opendir(folder.c_str());
    if (!dir) continue;
    while (dirent* entry = readdir(dir)) {
      if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
      if (--*budget <= 0) break;
      const std::string path = qvcarbon::JoinPath(folder, entry->d_name);
      const bool maybeFolder = entry->d_type == DT_DIR || entry->d_type == DT_UNKNOWN;
      if (entry->d_ino != record.inode && !(maybeFolder && depth < kSearchDepth)) continue;
      struct stat st;
      if (lstat(path.c_str(), &st) != 0 || st.st_dev != record.device) continue;
      if (IsRecordedObject(path, st, record)) {
        closedir(dir);
        *found = path;
        return true;
      }
      if (S_ISDIR(st.st_mode) && depth < kSearchDepth) folders.emplace_back(path, depth + 1);
    }
    closedir(dir);
  }
  return false;
}

bool SearchNear(const Record& record, std::string* found) {
  std::string folder = qvcarbon::ParentPath(record.path);
  struct stat st;
  while (folder != "/" && (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)))
    folder = qvcarbon::ParentPath(folder);
  int budget = kSearchBudget;
  for (int level = 0; level <= kAncestorsSearched; ++level) {
    if (lstat(folder.c_str(), &st) == 0 && st.st_dev == record.device && SearchFolder(folder, record, &budget, found))
      return true;
    if (folder == "/" || budget <= 0) break;
    folder = qvcarbon::ParentPath(folder);
  }
  return false;
}

}  // namespace

OSErr FSNewAlias(const FSRef*, const FSRef* target, AliasHandle* inAlias) {
  if (!inAlias) return paramErr;
  *inAlias = nullptr;
  std::string path;
  struct stat st;
  const OSErr err = qvcarbon::PathOfRef(target, &path, &st);
  if (err != noErr) return err;
  CFStringRef pathString = CFStringCreateWithBytes(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(path.data()),
                                                   static_cast<CFIndex>(path.size()), kCFStringEncodingUTF8, false);
  if (!pathString) return bdNamErr;
  CFMutableDictionaryRef dictionary =
      CFDictionaryCreateMutable(kCFAllocatorDefault, 4, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  SetNumber(dictionary, kVersionKey, kAliasVersion);
  CFDictionarySetValue(dictionary, kPathKey, pathString);
  SetNumber(dictionary, kDeviceKey, static_cast<SInt64>(st.st_dev));
  SetNumber(dictionary, kInodeKey, static_cast<SInt64>(st.st_ino));
  if (const SInt64 birth = BirthTime(path)) SetNumber(dictionary, kBirthKey, birth);
  CFDataRef data = CFPropertyListCreateXMLData(kCFAllocatorDefault, dictionary);
  CFRelease(dictionary);
  CFRelease(pathString);
  if (!data) return memFullErr;
  Handle handle = NewHandle(CFDataGetLength(data));
  if (handle) std::memcpy(*handle, CFDataGetBytePtr(data), static_cast<size_t>(CFDataGetLength(data)));
  CFRelease(data);
  if (!handle) return memFullErr;
  *inAlias = handle;
  return noErr;
}

OSErr FSResolveAlias(const FSRef*, AliasHandle alias, FSRef* target, Boolean* wasChanged) {
  if (!target) return paramErr;
  Record record;
  if (!ReadRecord(alias, &record)) return paramErr;
  struct stat st;
  if (qvcarbon::MakeRefForPath(record.path, target, &st) == noErr) {
    if (wasChanged) *wasChanged = !IsRecordedObject(record.path, st, record);
    return noErr;
  }
  std::string found;
  if (!SearchNear(record, &found)) return fnfErr;
  if (wasChanged) *wasChanged = true;
  return qvcarbon::MakeRefForPath(found, target);
}
