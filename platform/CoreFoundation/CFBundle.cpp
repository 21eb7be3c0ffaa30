// Bundles: a folder with Info.plist, resources and localisation folders ("<language>.lproj").
#include "CoreFoundation/CFBundle.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "CoreFoundation/CFArray.h"
#include "CoreFoundation/CFData.h"
#include "CoreFoundation/CFDictionary.h"
#include "CoreFoundation/CFNumber.h"
#include "CoreFoundation/CFPropertyList.h"
#include "CoreFoundation/CFString.h"
#include "CoreFoundation/CFURL.h"
#include "CoreFoundation/RunningExecutable.h"
#include "CoreFoundation/internal/CFOwnedRef.h"
#include "CoreFoundation/internal/CFRuntime.h"
#include "CoreFoundation/internal/CFStringInternal.h"
#include "CoreFoundation/internal/CFStringsTable.h"

const CFStringRef kCFBundleInfoDictionaryVersionKey = CFSTR("CFBundleInfoDictionaryVersion");
const CFStringRef kCFBundleExecutableKey = CFSTR("CFBundleExecutable");
const CFStringRef kCFBundleIdentifierKey = CFSTR("CFBundleIdentifier");
const CFStringRef kCFBundleVersionKey = CFSTR("CFBundleVersion");
const CFStringRef kCFBundleDevelopmentRegionKey = CFSTR("CFBundleDevelopmentRegion");
const CFStringRef kCFBundleNameKey = CFSTR("CFBundleName");

namespace qvcf {

namespace {

constexpr std::string_view kLocalizationSuffix = ".lproj";

bool IsDirectory(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

std::string Parent(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string_view Name(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string Child(const std::string& folder, std::string_view name) {
  std::string path = folder;
  if (path.empty() || path.back() != '/') path.push_back('/');
  path.append(name);
  return path;
}

CFURLRef CreateFileURL(const std::string& path, bool isDirectory) {
  return CFURLCreateFromFileSystemRepresentation(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(path.data()),
                                                 CFIndex(path.size()), isDirectory);
}

CFURLRef CreateURL(const std::string& path) { return CreateFileURL(path, IsDirectory(path)); }

CFDictionaryRef CreateEmptyDictionary() {
  return CFDictionaryCreate(kCFAllocatorDefault, nullptr, nullptr, 0, &kCFTypeDictionaryKeyCallBacks,
                            &kCFTypeDictionaryValueCallBacks);
}

bool ReadFile(const std::string& path, OwnedRef& data) {
  OwnedRef url(CreateFileURL(path, false));
  CFDataRef bytes = nullptr;
  SInt32 error = 0;
  if (!url || !CFURLCreateDataAndPropertiesFromResource(kCFAllocatorDefault, static_cast<CFURLRef>(url.get()), &bytes,
                                                        nullptr, nullptr, &error))
    return false;
  data.reset(bytes);
  return true;
}

// A locale name from the environment without its encoding and modifier ("de_DE.UTF-8@euro"
// gives "de_DE"), followed by its language alone ("de").
void AddLanguage(std::string_view name, std::vector<std::string>& out) {
  name = name.substr(0, name.find_first_of(".@"));
  if (name.empty() || name == "C" || name == "POSIX") return;
  out.emplace_back(name);
  const size_t separator = name.find_first_of("_-");
  if (separator != std::string_view::npos && separator > 0) out.emplace_back(name.substr(0, separator));
}

// The user's languages, most wanted first: the LANGUAGE list, then the messages locale.
std::vector<std::string> UserLanguages() {
  std::vector<std::string> languages;
  if (const char* list = std::getenv("LANGUAGE")) {
    std::string_view rest(list);
    while (!rest.empty()) {
      const size_t colon = rest.find(':');
      AddLanguage(rest.substr(0, colon), languages);
      rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
  }
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) {
      AddLanguage(value, languages);
      break;
    }
  }
  return languages;
}

// "de_DE" and "de-DE" name the same localisation.
bool SameLocalization(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const char x = a[i] == '-' ? '_' : a[i];
    const char y = b[i] == '-' ? '_' : b[i];
    if (x != y) return false;
  }
  return true;
}

// The packed form of "major.minor.bugfix", optionally followed by a stage letter and a
// non-release number ("1.2d3", "2.0b1"): major in the top byte, minor and bug fix as the two
// nibbles of the next, then the stage (0x20 development, 0x40 alpha, 0x60 beta, 0x80 final)
// and the non-release number. Anything that does not fit gives 0.
UInt32 PackVersion(std::string_view text) {
  UInt32 parts[3] = {0, 0, 0};
  const UInt32 limits[3] = {255, 15, 15};
  size_t at = 0;
  for (int part = 0; part < 3; ++part) {
    const size_t start = at;
    UInt32 value = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && value <= limits[part])
      value = value * 10 + UInt32(text[at++] - '0');
    if (at == start || value > limits[part]) return 0;
    parts[part] = value;
    if (at == text.size() || text[at] != '.') break;
    if (part == 2) return 0;
    ++at;
  }
  UInt32 stage = 0x80;
  UInt32 nonRelease = 0;
  if (at < text.size()) {
    switch (text[at++]) {
      case 'd': stage = 0x20; break;
      case 'a': stage = 0x40; break;
      case 'b': stage = 0x60; break;
      case 'f':
        if (at < text.size() && text[at] == 'c') ++at;
        stage = 0x80;
        break;
      default: return 0;
    }
    const size_t start = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && nonRelease <= 255)
      nonRelease = nonRelease * 10 + UInt32(text[at++] - '0');
    if (at != text.size() || at == start || nonRelease > 255) return 0;
  }
  return parts[0] << 24 | parts[1] << 20 | parts[2] << 16 | stage << 8 | nonRelease;
}

class Bundle final : public Object {
 public:
  // folder is the bundle's own folder; executable the running program for the main bundle.
  Bundle(std::string folder, std::string executable) : Object(kTypeIDBundle), mFolder(std::move(folder)) {
    const std::string contents = Child(mFolder, "Contents");
    if (IsDirectory(contents)) {
      mInfoFolder = contents;
      mResources = Child(contents, "Resources");
      mExecutableFolder = Child(contents, "MacOS");
    } else {
      // A flat bundle: Info.plist and the resources lie in the folder itself.
      mInfoFolder = mResources = mExecutableFolder = mFolder;
    }
    mExecutable = std::move(executable);
    mURL.reset(CreateFileURL(mFolder, true));
    LoadInfoDictionary();
    FindLocalizations();
  }

  CFURLRef URL() const { return static_cast<CFURLRef>(mURL.get()); }
  CFDictionaryRef Info() const { return static_cast<CFDictionaryRef>(mInfo.get()); }
  const std::string& Resources() const { return mResources; }

  CFStringRef InfoString(CFStringRef key) const {
    CFTypeRef value = CFDictionaryGetValue(Info(), key);
    return IsType(value, kTypeIDString) ? static_cast<CFStringRef>(value) : nullptr;
  }

  std::string ExecutablePath() const {
    if (!mExecutable.empty()) return mExecutable;
    CFStringRef name = InfoString(kCFBundleExecutableKey);
    if (!name) return {};
    std::string path = Child(mExecutableFolder, UTF8(name));
    return Exists(path) ? path : std::string();
  }

  // The bundle's localisations in the order this user wants them.
  std::vector<std::string> PreferredLocalizations() const {
    std::vector<std::string> wanted = UserLanguages();
    if (CFStringRef region = InfoString(kCFBundleDevelopmentRegionKey)) wanted.push_back(UTF8(region));
    for (const char* fallback : {"en", "English", "Base"}) wanted.emplace_back(fallback);
    std::vector<std::string> preferred;
    for (const std::string& language : wanted) {
      for (const std::string& present : mLocalizations) {
        if (!SameLocalization(language, present)) continue;
        bool listed = false;
        for (const std::string& already : preferred) listed = listed || already == present;
        if (!listed) preferred.push_back(present);
      }
    }
    return preferred;
  }

  std::string FindResource(const std::string& fileName, const std::string& subDirectory) const {
    return FindResourceIn(PreferredLocalizations(), fileName, subDirectory);
  }

  std::string FindResourceIn(const std::vector<std::string>& localizations, const std::string& fileName,
                             const std::string& subDirectory) const {
    for (const std::string& localization : localizations) {
      std::string folder = Child(mResources, localization + std::string(kLocalizationSuffix));
      if (!subDirectory.empty()) folder = Child(folder, subDirectory);
      std::string path = Child(folder, fileName);
      if (Exists(path)) return path;
    }
    std::string path = Child(subDirectory.empty() ? mResources : Child(mResources, subDirectory), fileName);
    return Exists(path) ? path : std::string();
  }

  // Where the named strings table is for the user's languages, empty when the bundle has none:
  // looked up once for each table and list of languages, as its contents are read once.
  std::string StringsTablePath(const std::string& table) {
    const std::vector<std::string> localizations = PreferredLocalizations();
    std::string key = table;
    for (const std::string& localization : localizations) key += '\n' + localization;
    {
      std::lock_guard lock(mTablesMutex);
      if (auto found = mTablePaths.find(key); found != mTablePaths.end()) return found->second;
    }
    std::string path = FindResourceIn(localizations, table + ".strings", std::string());
    std::lock_guard lock(mTablesMutex);
    return mTablePaths.emplace(key, std::move(path)).first->second;
  }

  // The table read from path; an unreadable or malformed file counts as an empty table.
  CFDictionaryRef Table(const std::string& path) {
    std::lock_guard lock(mTablesMutex);
    OwnedRef& table = mTables[path];
    if (!table) {
      OwnedRef data;
      std::string error;
      if (ReadFile(path, data)) {
        const auto bytes = static_cast<CFDataRef>(data.get());
        table.reset(CreateStringsTable(CFDataGetBytePtr(bytes), size_t(CFDataGetLength(bytes)), error));
      }
      if (!table) table.reset(CreateEmptyDictionary());
    }
    return static_cast<CFDictionaryRef>(table.get());
  }

 private:
  void LoadInfoDictionary() {
    OwnedRef data;
    if (ReadFile(Child(mInfoFolder, "Info.plist"), data)) {
      mInfo.reset(CFPropertyListCreateFromXMLData(kCFAllocatorDefault, static_cast<CFDataRef>(data.get()),
                                                  kCFPropertyListImmutable, nullptr));
      if (mInfo && !IsType(mInfo.get(), kTypeIDDictionary)) mInfo.reset();
    }
    // A bundle without a readable Info.plist answers with an empty dictionary.
    if (!mInfo) mInfo.reset(CreateEmptyDictionary());
  }

  void FindLocalizations() {
    DIR* folder = opendir(mResources.c_str());
    if (!folder) return;
    while (const dirent* entry = readdir(folder)) {
      const std::string_view name(entry->d_name);
      if (name.size() > kLocalizationSuffix.size() &&
          name.substr(name.size() - kLocalizationSuffix.size()) == kLocalizationSuffix &&
          IsDirectory(Child(mResources, name)))
        mLocalizations.emplace_back(name.substr(0, name.size() - kLocalizationSuffix.size()));
    }
    closedir(folder);
  }

  const std::string mFolder;
  std::string mInfoFolder;
  std::string mResources;
  std::string mExecutableFolder;
  std::string mExecutable;
  OwnedRef mURL;
  OwnedRef mInfo;
  std::vector<std::string> mLocalizations;
  std::mutex mTablesMutex;
  std::map<std::string, OwnedRef> mTables;
  std::map<std::string, std::string> mTablePaths;
};

Bundle* BundleObject(CFBundleRef ref) { return IsType(ref, kTypeIDBundle) ? As<Bundle>(ref) : nullptr; }

Bundle* MakeMainBundle() {
  const std::string& executable = qvcf::RunningExecutablePath();
  if (executable.empty()) return nullptr;
  // <bundle>/Contents/MacOS/<executable>, else the executable's folder as a flat bundle.
  const std::string macOS = Parent(executable);
  const std::string contents = Parent(macOS);
  std::string folder = macOS;
  if (Name(macOS) == "MacOS" && Name(contents) == "Contents") folder = Parent(contents);
  auto* bundle = new Bundle(folder, executable);
  bundle->MakeImmortal();
  return bundle;
}

}  // namespace

}  // namespace qvcf

using qvcf::BundleObject;

CFTypeID CFBundleGetTypeID() { return qvcf::kTypeIDBundle; }

CFBundleRef CFBundleGetMainBundle() {
  static qvcf::Bundle* const mainBundle = qvcf::MakeMainBundle();
  return qvcf::ToRef<CFBundleRef>(mainBundle);
}

CFBundleRef CFBundleCreate(CFAllocatorRef, CFURLRef bundleURL) {
  UInt8 path[4096];
  if (!CFURLGetFileSystemRepresentation(bundleURL, true, path, sizeof path)) return nullptr;
  std::string folder(reinterpret_cast<const char*>(path));
  if (!qvcf::IsDirectory(folder)) return nullptr;
  return qvcf::ToRef<CFBundleRef>(new qvcf::Bundle(std::move(folder), std::string()));
}

CFURLRef CFBundleCopyBundleURL(CFBundleRef bundle) {
  const qvcf::Bundle* object = BundleObject(bundle);
  return object ? static_cast<CFURLRef>(CFRetain(object->URL())) : nullptr;
}

CFURLRef CFBundleCopyExecutableURL(CFBundleRef bundle) {
  const qvcf::Bundle* object = BundleObject(bundle);
  if (!object) return nullptr;
  const std::string path = object->ExecutablePath();
  return path.empty() ? nullptr : qvcf::CreateURL(path);
}

CFURLRef CFBundleCopyResourcesDirectoryURL(CFBundleRef bundle) {
  const qvcf::Bundle* object = BundleObject(bundle);
  if (!object) return nullptr;
  return qvcf::CreateFileURL(object->Resources(), true);
}

CFDictionaryRef CFBundleGetInfoDictionary(CFBundleRef bundle) {
  const qvcf::Bundle* object = BundleObject(bundle);
  return object ? object->Info() : nullptr;
}

CFTypeRef CFBundleGetValueForInfoDictionaryKey(CFBundleRef bundle, CFStringRef key) {
  const qvcf::Bundle* object = BundleObject(bundle);
  return object && key ? CFDictionaryGetValue(object->Info(), key) : nullptr;
}

CFStringRef CFBundleGetIdentifier(CFBundleRef bundle) {
  const qvcf::Bundle* object = BundleObject(bundle);
  return object ? object->InfoString(kCFBundleIdentifierKey) : nullptr;
}

UInt32 CFBundleGetVersionNumber(CFBundleRef bundle) {
  const qvcf::Bundle* object = BundleObject(bundle);
  if (!object) return 0;
  CFTypeRef value = CFDictionaryGetValue(object->Info(), kCFBundleVersionKey);
  if (qvcf::IsType(value, qvcf::kTypeIDNumber)) {
    SInt64 number = 0;
    CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberSInt64Type, &number);
    return number >= 0 && number <= 0xFFFFFFFF ? UInt32(number) : 0;
  }
  if (!qvcf::IsType(value, qvcf::kTypeIDString)) return 0;
  return qvcf::PackVersion(qvcf::UTF8(static_cast<CFStringRef>(value)));
}

CFURLRef CFBundleCopyResourceURL(CFBundleRef bundle, CFStringRef resourceName, CFStringRef resourceType,
                                 CFStringRef subDirName) {
  const qvcf::Bundle* object = BundleObject(bundle);
  if (!object || !resourceName) return nullptr;
  std::string fileName = qvcf::UTF8(resourceName);
  if (resourceType && CFStringGetLength(resourceType) > 0) {
    fileName.push_back('.');
    fileName += qvcf::UTF8(resourceType);
  }
  const std::string path = object->FindResource(fileName, subDirName ? qvcf::UTF8(subDirName) : std::string());
  return path.empty() ? nullptr : qvcf::CreateURL(path);
}

CFStringRef CFBundleCopyLocalizedString(CFBundleRef bundle, CFStringRef key, CFStringRef value, CFStringRef tableName) {
  const bool hasValue = value && CFStringGetLength(value) > 0;
  CFStringRef fallback = hasValue ? value : key;
  qvcf::Bundle* object = BundleObject(bundle);
  if (object && key) {
    const std::string table = tableName && CFStringGetLength(tableName) > 0 ? qvcf::UTF8(tableName) : "Localizable";
    const std::string path = object->StringsTablePath(table);
    if (!path.empty()) {
      CFTypeRef found = CFDictionaryGetValue(object->Table(path), key);
      if (qvcf::IsType(found, qvcf::kTypeIDString)) fallback = static_cast<CFStringRef>(found);
    }
  }
  if (!fallback) return qvcf::CreateStringFromUTF8("");
  return static_cast<CFStringRef>(CFRetain(fallback));
}

CFArrayRef CFBundleCopyPreferredLocalizations(CFBundleRef bundle) {
  const qvcf::Bundle* object = BundleObject(bundle);
  if (!object) return nullptr;
  const std::vector<std::string> localizations = object->PreferredLocalizations();
  CFMutableArrayRef result = CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
  for (const std::string& localization : localizations) {
    qvcf::OwnedRef name(qvcf::CreateStringFromUTF8(localization));
    CFArrayAppendValue(result, name.get());
  }
  return result;
}
