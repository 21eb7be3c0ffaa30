#include "Carbon/LaunchServices.h"

#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "CoreFoundation/CFBundle.h"
#include "CoreFoundation/CFString.h"
#include "CoreFoundation/CFURL.h"
#include "desktop/Desktop.h"
#include "desktop/SafeCall.h"
#include "Notifications/DesktopNotifications.h"
#include "SystemServices/ApplicationActivation.h"
#include "CoreFoundation/internal/CFStringInternal.h"
#include "Carbon/internal/DefaultApplications.h"
#include "Carbon/internal/DesktopEntryFiles.h"
#include "Carbon/internal/FileReferences.h"
#include "Carbon/internal/ProcessSerialNumbers.h"

namespace {

// What opening an item runs: the entry to launch, and the program a running instance of it has.
struct Launchable {
  qvdesktop::DesktopEntry entry;
  std::string program;  // "" for an entry: its processes are found by their entry
};

bool IsExecutableFile(const std::string& inPath, const struct stat& inStat) {
  return S_ISREG(inStat.st_mode) && access(inPath.c_str(), X_OK) == 0;
}

// The index's entry at that path, for its proper desktop-file id. Most ids are the file name
// (only entries in subfolders of an applications folder have others), so that is asked first.
std::optional<qvdesktop::DesktopEntry> IndexedEntryAt(const std::string& inPath) {
  qvdesktop::Desktop* desktop = qvdesktop::CurrentDesktop();
  if (!desktop) return std::nullopt;
  qvdesktop::ApplicationIndex& index = desktop->GetApplicationIndex();
  if (auto named = index.Entry(qvcarbon::LastComponent(inPath)); named && named->path == inPath) return named;
  for (qvdesktop::DesktopEntry& entry : index.Entries())
    if (entry.path == inPath) return std::move(entry);
  return std::nullopt;
}

std::optional<qvdesktop::DesktopEntry> EntryAt(const std::string& inPath) {
  if (auto indexed = IndexedEntryAt(inPath)) return indexed;
  return qvcarbon::ReadDesktopEntryFile(inPath);
}

// An Exec value that runs exactly that program: one quoted argument, in which the Desktop Entry
// rules escape only " ` $ and the backslash, and in which field codes are not expanded.
std::string ExecValueFor(const std::string& inProgram) {
  std::string exec = "\"";
  for (char c : inProgram) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') exec += '\\';
    exec += c;
  }
  return exec + "\"";
}

Launchable ProgramLaunchable(const std::string& inProgram) {
  Launchable launchable;
  launchable.program = inProgram;
  launchable.entry.type = "Application";
  launchable.entry.name = qvcarbon::LastComponent(inProgram);
  launchable.entry.exec = ExecValueFor(inProgram);
  return launchable;
}

// The executable a bundle folder's Info.plist names.
std::optional<std::string> BundleProgram(const std::string& inFolder) {
  CFURLRef url = CFURLCreateFromFileSystemRepresentation(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(inFolder.c_str()),
                                                         static_cast<CFIndex>(inFolder.size()), true);
  if (!url) return std::nullopt;
  std::optional<std::string> program;
  if (CFBundleRef bundle = CFBundleCreate(kCFAllocatorDefault, url)) {
    if (CFURLRef executable = CFBundleCopyExecutableURL(bundle)) {
      if (CFStringRef path = CFURLCopyFileSystemPath(executable, kCFURLPOSIXPathStyle)) {
        program = qvcf::UTF8(path);
        CFRelease(path);
      }
      CFRelease(executable);
    }
    CFRelease(bundle);
  }
  CFRelease(url);
  return program;
}

std::optional<Launchable> LaunchableAt(const FSRef* inItem) {
  std::string path;
  struct stat st;
  if (qvcarbon::PathOfRef(inItem, &path, &st) != noErr) return std::nullopt;
  if (qvcarbon::IsDesktopEntryFile(path, st)) {
    if (auto entry = EntryAt(path)) return Launchable{*entry, {}};
    return std::nullopt;
  }
  if (S_ISDIR(st.st_mode)) {
    auto program = BundleProgram(path);
    struct stat programStat;
    if (program && stat(program->c_str(), &programStat) == 0 && IsExecutableFile(*program, programStat))
      return ProgramLaunchable(*program);
    return std::nullopt;
  }
  if (IsExecutableFile(path, st)) return ProgramLaunchable(path);
  return std::nullopt;
}

// A launch that did not happen says why in the log and where the user looks, in a desktop
// notification.
void ReportFailedLaunch(const qvdesktop::DesktopEntry& inEntry, const std::string& inWhy) {
  const std::string name = inEntry.name.empty() ? inEntry.id : inEntry.name;
  const std::string reason = inWhy.empty() ? std::string("it did not start") : inWhy;
  qCWarning(lcDesktop, "%s could not be started: %s", name.c_str(), reason.c_str());
  CFStringRef title = qvcf::CreateStringFromUTF8(name + " could not be started");
  CFStringRef why = qvcf::CreateStringFromUTF8(reason);
  GrowlApplicationBridge::NotifyWithTitle(title, why, CFSTR("Information"), 0, false);
  CFRelease(why);
  CFRelease(title);
}

// The first running process of that application: by its entry, or by its program.
std::optional<ProcessSerialNumber> RunningInstance(const Launchable& inLaunchable) {
  qvdesktop::Desktop* desktop = qvdesktop::CurrentDesktop();
  if (!desktop) return std::nullopt;
  for (const qvdesktop::RunningApplication& application : desktop->GetApplicationList().Applications()) {
    const bool same = inLaunchable.program.empty() ? application.desktopEntryId == inLaunchable.entry.id
                                                   : application.executable == inLaunchable.program;
    if (same) return qvcarbon::SerialNumberOf(application.process);
  }
  return std::nullopt;
}

OSStatus Open(const FSRef* inItem, ProcessSerialNumber* outPSN) {
  std::optional<Launchable> launchable = LaunchableAt(inItem);
  if (!launchable) return kLSApplicationNotFoundErr;
  if (std::optional<ProcessSerialNumber> running = RunningInstance(*launchable)) {
    if (outPSN) *outPSN = *running;
    return SetFrontProcess(&*running);
  }
  qvdesktop::Desktop* desktop = qvdesktop::CurrentDesktop();
  if (!desktop) return kLSLaunchFailedErr;
  const qvdesktop::LaunchResult result = desktop->GetProcessControl().Launch(launchable->entry, {});
  if (!result.ok) {
    ReportFailedLaunch(launchable->entry, result.error);
    return kLSLaunchFailedErr;
  }
  if (outPSN) *outPSN = qvcarbon::SerialNumberOf(result.processes.front());
  return noErr;
}

std::string URIOfPath(const std::string& inPath) {
  CFURLRef url = CFURLCreateFromFileSystemRepresentation(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(inPath.c_str()),
                                                         static_cast<CFIndex>(inPath.size()), false);
  if (!url) return "";
  const std::string uri = qvcf::UTF8(CFURLGetString(url));
  CFRelease(url);
  return uri;
}

// The installed entry of the default application for the URI.
std::optional<qvdesktop::DesktopEntry> DefaultEntryFor(const std::string& inURI) {
  qvdesktop::Desktop* desktop = qvdesktop::CurrentDesktop();
  if (!desktop || inURI.empty()) return std::nullopt;
  const std::string id = qvcarbon::DefaultApplicationIdForURI(inURI);
  if (id.empty()) return std::nullopt;
  return desktop->GetApplicationIndex().Entry(id);
}

// Starts the default application with the item: a path for a local file, else the URI.
OSStatus OpenWithDefault(const std::string& inURI, const std::string& inItem) {
  std::optional<qvdesktop::DesktopEntry> entry = DefaultEntryFor(inURI);
  if (!entry) return kLSApplicationNotFoundErr;
  const qvdesktop::LaunchResult result = qvdesktop::CurrentDesktop()->GetProcessControl().Launch(*entry, {inItem});
  return result.ok ? noErr : kLSLaunchFailedErr;
}

OSStatus OpenItem(const FSRef* inItem) {
  if (LaunchableAt(inItem)) return Open(inItem, nullptr);
  std::string path;
  if (qvcarbon::PathOfRef(inItem, &path) != noErr) return fnfErr;
  return OpenWithDefault(URIOfPath(path), path);
}

// The application of a desktop entry, as the Launch Services calls hand it back.
OSStatus ReportApplication(const std::optional<qvdesktop::DesktopEntry>& inEntry, FSRef* outAppRef,
                           CFURLRef* outAppURL) {
  if (!inEntry || inEntry->path.empty()) return kLSApplicationNotFoundErr;
  FSRef found;
  if (FSPathMakeRef(reinterpret_cast<const UInt8*>(inEntry->path.c_str()), &found, nullptr) != noErr)
    return kLSApplicationNotFoundErr;
  if (outAppRef) *outAppRef = found;
  if (outAppURL) *outAppURL = CFURLCreateFromFSRef(kCFAllocatorDefault, &found);
  return noErr;
}

}  // namespace

OSStatus LSOpenFSRef(const FSRef* inRef, FSRef* outLaunchedRef) {
  (void)outLaunchedRef;
  if (!inRef) return paramErr;
  return OpenItem(inRef);
}

OSStatus LSGetApplicationForURL(CFURLRef inURL, LSRolesMask, FSRef* outAppRef, CFURLRef* outAppURL) {
  if (outAppURL) *outAppURL = nullptr;
  if (!inURL) return paramErr;
  const std::string uri = qvcf::UTF8(CFURLGetString(inURL));
  std::optional<qvdesktop::DesktopEntry> entry = DefaultEntryFor(uri);
  return ReportApplication(entry, outAppRef, outAppURL);
}

OSStatus LSCopyItemInfoForRef(const FSRef* inItemRef, LSRequestedInfo, LSItemInfoRecord* outItemInfo) {
  if (!outItemInfo) return paramErr;
  *outItemInfo = LSItemInfoRecord{0, 0, 0, nullptr};
  std::string path;
  struct stat st;
  const OSErr err = qvcarbon::PathOfRef(inItemRef, &path, &st);
  if (err != noErr) return err;
  if (S_ISDIR(st.st_mode)) outItemInfo->flags |= kLSItemInfoIsContainer;
  if (S_ISREG(st.st_mode)) outItemInfo->flags |= kLSItemInfoIsPlainFile;
  if (qvcarbon::IsDesktopEntryFile(path, st) || IsExecutableFile(path, st)) outItemInfo->flags |= kLSItemInfoIsApplication;
  return noErr;
}

OSStatus LSFindApplicationForInfo(OSType, CFStringRef inBundleID, CFStringRef, FSRef* outAppRef, CFURLRef* outAppURL) {
  if (outAppURL) *outAppURL = nullptr;
  qvdesktop::Desktop* desktop = qvdesktop::CurrentDesktop();
  if (!inBundleID || !desktop) return kLSApplicationNotFoundErr;
  std::optional<qvdesktop::DesktopEntry> entry = desktop->GetApplicationIndex().Entry(qvcf::UTF8(inBundleID));
  return ReportApplication(entry, outAppRef, outAppURL);
}

OSStatus LSOpenItemsWithRole(const FSRef* inItems, CFIndex inItemCount, LSRolesMask, const void*, const void*,
                             ProcessSerialNumber* outPSNs, CFIndex inMaxPSNCount) {
  if (!inItems || inItemCount < 1) return paramErr;
  OSStatus status = noErr;
  for (CFIndex i = 0; i < inItemCount; ++i) {
    ProcessSerialNumber psn = {0, kNoProcess};
    const OSStatus opened = Open(&inItems[i], &psn);
    if (opened != noErr && status == noErr) status = opened;
    if (outPSNs && i < inMaxPSNCount) outPSNs[i] = psn;
  }
  return status;
}

OSStatus LSOpenApplication(const LSApplicationParameters* inAppParams, ProcessSerialNumber* outPSN) {
  if (outPSN) *outPSN = ProcessSerialNumber{0, kNoProcess};
  if (!inAppParams || inAppParams->version != 0 || !inAppParams->application) return paramErr;
  std::optional<Launchable> launchable = LaunchableAt(inAppParams->application);
  if (!launchable) return kLSApplicationNotFoundErr;
  if (launchable->entry.dbusActivatable)
    return qvservices::ActivateApplicationOverBus(launchable->entry.id) ? noErr : kLSLaunchFailedErr;
  qvdesktop::Desktop* desktop = qvdesktop::CurrentDesktop();
  if (!desktop) return kLSLaunchFailedErr;
  const qvdesktop::LaunchResult result = desktop->GetProcessControl().Launch(launchable->entry, {});
  if (!result.ok || result.processes.empty()) return kLSLaunchFailedErr;
  if (outPSN) *outPSN = qvcarbon::SerialNumberOf(result.processes.front());
  return noErr;
}

OSStatus LSOpenCFURLRef(CFURLRef inURL, CFURLRef* outLaunchedURL) {
  if (outLaunchedURL) *outLaunchedURL = nullptr;
  if (!inURL) return paramErr;
  OSStatus status;
  FSRef item;
  CFStringRef scheme = CFURLCopyScheme(inURL);
  const bool isFile = scheme && CFStringCompare(scheme, CFSTR("file"), kCFCompareCaseInsensitive) == kCFCompareEqualTo;
  if (scheme) CFRelease(scheme);
  if (isFile) {
    if (!CFURLGetFSRef(inURL, &item)) return fnfErr;
    status = OpenItem(&item);
  } else {
    const std::string uri = qvcf::UTF8(CFURLGetString(inURL));
    status = OpenWithDefault(uri, uri);
  }
  if (status == noErr && outLaunchedURL) *outLaunchedURL = static_cast<CFURLRef>(CFRetain(inURL));
  return status;
}

CFStringRef CopyApplicationBundleIdentifier(const FSRef* inApplication) {
  std::string path;
  struct stat st;
  if (qvcarbon::PathOfRef(inApplication, &path, &st) != noErr || !qvcarbon::IsDesktopEntryFile(path, st)) return nullptr;
  if (auto indexed = IndexedEntryAt(path)) return qvcf::CreateStringFromUTF8(indexed->id);
  return qvcf::CreateStringFromUTF8(qvcarbon::LastComponent(path));
}

OSType UTGetOSTypeFromString(CFStringRef inString) {
  if (!inString || CFStringGetLength(inString) != 4) return 0;
  OSType code = 0;
  for (CFIndex i = 0; i < 4; ++i) {
    const UniChar c = CFStringGetCharacterAtIndex(inString, i);
    if (c > 0xFF) return 0;
    code = (code << 8) | c;
  }
  return code;
}
