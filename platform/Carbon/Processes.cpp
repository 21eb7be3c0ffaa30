#include "Carbon/Processes.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "CoreFoundation/CFBundle.h"
#include "CoreFoundation/CFDictionary.h"
#include "CoreFoundation/CFNumber.h"
#include "CoreFoundation/RunningExecutable.h"
#include "CoreFoundation/CFString.h"
#include "desktop/Desktop.h"
#include "CoreFoundation/internal/CFStringInternal.h"
#include "Carbon/OSTypes.h"
#include "Carbon/internal/FileReferences.h"
#include "Carbon/internal/ProcessSerialNumbers.h"

namespace {

using qvdesktop::ProcessIdentity;
using qvdesktop::RunningApplication;

// How long an activation request waits for the window manager's answer.
constexpr double kActivationTimeout = 2.0;

qvdesktop::Desktop* TheDesktop() { return qvdesktop::CurrentDesktop(); }

ProcessIdentity SelfIdentity() {
  if (qvdesktop::Desktop* desktop = TheDesktop()) return desktop->GetProcessControl().Self();
  return ProcessIdentity{::getpid(), 0};
}

std::optional<ProcessIdentity> Resolve(const ProcessSerialNumber* psn) {
  if (!psn) return std::nullopt;
  if (psn->highLongOfPSN == 0 && psn->lowLongOfPSN == kCurrentProcess) return SelfIdentity();
  return qvcarbon::IdentityOf(*psn);
}

bool Exists(ProcessIdentity inProcess) {
  if (inProcess == SelfIdentity()) return true;
  qvdesktop::Desktop* desktop = TheDesktop();
  return desktop && desktop->GetProcessControl().IsAlive(inProcess);
}

// The process, when it still exists.
std::optional<ProcessIdentity> ResolveExisting(const ProcessSerialNumber* psn) {
  std::optional<ProcessIdentity> process = Resolve(psn);
  if (!process || !Exists(*process)) return std::nullopt;
  return process;
}

// This process is named from its bundle, else from its program.
std::string OwnName() {
  if (CFBundleRef bundle = CFBundleGetMainBundle()) {
    CFTypeRef name = CFBundleGetValueForInfoDictionaryKey(bundle, kCFBundleNameKey);
    if (name && CFGetTypeID(name) == CFStringGetTypeID()) return qvcf::UTF8(static_cast<CFStringRef>(name));
  }
  return qvcarbon::LastComponent(qvcf::RunningExecutablePath());
}

// What is known of a process: the desktop's listing, else what it listed last, else (for a
// process that never had a window, this one among them) a background-only program.
RunningApplication ApplicationOf(ProcessIdentity inProcess) {
  qvdesktop::Desktop* desktop = TheDesktop();
  if (desktop) {
    if (auto listed = desktop->GetApplicationList().Application(inProcess)) {
      qvcarbon::RememberApplication(*listed);
      return *listed;
    }
  }
  if (auto remembered = qvcarbon::RememberedApplication(inProcess)) return *remembered;
  RunningApplication unlisted;
  unlisted.process = inProcess;
  unlisted.backgroundOnly = true;
  if (inProcess == SelfIdentity()) {
    unlisted.executable = qvcf::RunningExecutablePath();
    unlisted.name = OwnName();
  } else if (desktop) {
    unlisted.executable = desktop->GetProcessControl().Executable(inProcess);
    unlisted.name = qvcarbon::LastComponent(unlisted.executable);
  }
  return unlisted;
}

std::optional<qvdesktop::DesktopEntry> EntryOf(const RunningApplication& inApplication) {
  qvdesktop::Desktop* desktop = TheDesktop();
  if (!desktop || inApplication.desktopEntryId.empty()) return std::nullopt;
  return desktop->GetApplicationIndex().Entry(inApplication.desktopEntryId);
}

std::string ApplicationFilePath(const RunningApplication& inApplication) {
  if (auto entry = EntryOf(inApplication); entry && !entry->path.empty()) return entry->path;
  return inApplication.executable;
}

// The running processes in the desktop's order, then this process when the desktop lists no
// window of it.
std::vector<ProcessSerialNumber> EnumerateProcesses() {
  std::vector<ProcessSerialNumber> out;
  const ProcessIdentity self = SelfIdentity();
  bool selfListed = false;
  if (qvdesktop::Desktop* desktop = TheDesktop()) {
    for (const RunningApplication& application : desktop->GetApplicationList().Applications()) {
      qvcarbon::RememberApplication(application);
      out.push_back(qvcarbon::SerialNumberOf(application.process));
      selfListed = selfListed || application.process == self;
    }
  }
  if (!selfListed) out.push_back(qvcarbon::SerialNumberOf(self));
  return out;
}

bool SameNumber(const ProcessSerialNumber& a, const ProcessSerialNumber& b) {
  return a.highLongOfPSN == b.highLongOfPSN && a.lowLongOfPSN == b.lowLongOfPSN;
}

void SetPascalName(StringPtr outName, const std::string& inName) {
  // Cut on a character boundary: UTF-8 continuation bytes are 10xxxxxx.
  size_t length = std::min<size_t>(inName.size(), 255);
  while (length > 0 && length < inName.size() && (static_cast<unsigned char>(inName[length]) & 0xC0) == 0x80)
    --length;
  outName[0] = static_cast<unsigned char>(length);
  std::memcpy(outName + 1, inName.data(), length);
}

void SetString(CFMutableDictionaryRef inDictionary, CFStringRef inKey, const std::string& inValue) {
  CFStringRef value = qvcf::CreateStringFromUTF8(inValue);
  CFDictionarySetValue(inDictionary, inKey, value);
  CFRelease(value);
}

}  // namespace

OSErr GetCurrentProcess(ProcessSerialNumber* PSN) {
  if (!PSN) return paramErr;
  *PSN = TheDesktop() ? qvcarbon::SerialNumberOf(SelfIdentity()) : ProcessSerialNumber{0, kCurrentProcess};
  return noErr;
}

OSErr GetFrontProcess(ProcessSerialNumber* PSN) {
  if (!PSN) return paramErr;
  *PSN = {0, kNoProcess};
  qvdesktop::Desktop* desktop = TheDesktop();
  if (!desktop) return procNotFound;
  const ProcessIdentity front = desktop->GetApplicationList().FrontApplication();
  if (!front.IsValid()) return procNotFound;
  *PSN = qvcarbon::SerialNumberOf(front);
  return noErr;
}

OSErr SetFrontProcess(const ProcessSerialNumber* PSN) { return SetFrontProcessWithOptions(PSN, 0); }

OSErr SetFrontProcessWithOptions(const ProcessSerialNumber* inProcess, OptionBits inOptions) {
  return SetFrontProcessWithOptionsThen(inProcess, inOptions, [](bool) {});
}

OSErr SetFrontProcessWithOptionsThen(const ProcessSerialNumber* inProcess, OptionBits inOptions,
                                     std::function<void(bool inActive)> inDone) {
  std::optional<ProcessIdentity> process = ResolveExisting(inProcess);
  qvdesktop::Desktop* desktop = TheDesktop();
  if (!process || !desktop) return procNotFound;
  desktop->GetApplicationList().Activate(*process, (inOptions & kSetFrontProcessFrontWindowOnly) != 0,
                                         kActivationTimeout, std::move(inDone));
  return noErr;
}

OSErr GetNextProcess(ProcessSerialNumber* PSN) {
  if (!PSN) return paramErr;
  // One enumeration from its start to its end walks one snapshot, so that it stays in order
  // while the desktop changes and costs one listing, not one per step.
  static std::vector<ProcessSerialNumber> sSnapshot;
  const auto indexOf = [&](const ProcessSerialNumber& inPSN) {
    std::optional<ProcessIdentity> process = Resolve(&inPSN);
    for (size_t i = 0; process && i < sSnapshot.size(); ++i)
      if (SameNumber(sSnapshot[i], inPSN) || Resolve(&sSnapshot[i]) == process) return static_cast<long>(i);
    return -1L;
  };
  size_t next = 0;
  if (PSN->highLongOfPSN == 0 && PSN->lowLongOfPSN == kNoProcess) {
    sSnapshot = EnumerateProcesses();
  } else {
    long index = indexOf(*PSN);
    if (index < 0) {
      sSnapshot = EnumerateProcesses();
      index = indexOf(*PSN);
    }
    if (index < 0) {
      *PSN = {0, kNoProcess};
      return procNotFound;
    }
    next = static_cast<size_t>(index) + 1;
  }
  if (next >= sSnapshot.size()) {
    *PSN = {0, kNoProcess};
    return procNotFound;
  }
  *PSN = sSnapshot[next];
  return noErr;
}

OSErr GetProcessInformation(const ProcessSerialNumber* PSN, ProcessInfoRec* info) {
  if (!info) return paramErr;
  std::optional<ProcessIdentity> process = ResolveExisting(PSN);
  if (!process) return procNotFound;
  const RunningApplication application = ApplicationOf(*process);
  info->processNumber = qvcarbon::SerialNumberOf(*process);
  info->processType = MakeOSType("APPL");
  info->processSignature = 0;
  info->processMode = application.backgroundOnly ? UInt32(modeOnlyBackground) : UInt32(0);
  info->processLocation = nullptr;
  info->processSize = 0;
  info->processFreeMem = 0;
  info->processLauncher = {0, kNoProcess};
  info->processLaunchDate = 0;
  info->processActiveTime = 0;
  if (info->processName) SetPascalName(info->processName, application.name);
  if (info->processAppRef) {
    const std::string path = ApplicationFilePath(application);
    if (path.empty() || FSPathMakeRef(reinterpret_cast<const UInt8*>(path.c_str()), info->processAppRef, nullptr) != noErr)
      std::memset(info->processAppRef, 0, sizeof *info->processAppRef);
  }
  return noErr;
}

CFDictionaryRef ProcessInformationCopyDictionary(const ProcessSerialNumber* PSN, UInt32) {
  std::optional<ProcessIdentity> process = ResolveExisting(PSN);
  if (!process) return nullptr;
  const RunningApplication application = ApplicationOf(*process);
  CFMutableDictionaryRef info = CFDictionaryCreateMutable(kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks,
                                                          &kCFTypeDictionaryValueCallBacks);
  const SInt64 pid = process->pid;
  CFNumberRef pidNumber = CFNumberCreate(kCFAllocatorDefault, kCFNumberSInt64Type, &pid);
  CFDictionarySetValue(info, CFSTR("pid"), pidNumber);
  CFRelease(pidNumber);
  SetString(info, CFSTR("CFBundleName"), application.name);
  SetString(info, CFSTR("CFBundleExecutable"), application.executable);
  CFDictionarySetValue(info, CFSTR("LSBackgroundOnly"), application.backgroundOnly ? kCFBooleanTrue : kCFBooleanFalse);
  if (auto entry = EntryOf(application)) {
    SetString(info, CFSTR("CFBundleIdentifier"), entry->id);
    SetString(info, CFSTR("BundlePath"), entry->path);
  }
  return info;
}

OSStatus GetProcessBundleLocation(const ProcessSerialNumber* psn, FSRef* location) {
  if (!location) return paramErr;
  std::optional<ProcessIdentity> process = ResolveExisting(psn);
  if (!process) return procNotFound;
  const std::string path = ApplicationFilePath(ApplicationOf(*process));
  if (path.empty()) return fnfErr;
  return FSPathMakeRef(reinterpret_cast<const UInt8*>(path.c_str()), location, nullptr);
}

OSStatus GetProcessPID(const ProcessSerialNumber* psn, pid_t* pid) {
  if (!pid) return paramErr;
  std::optional<ProcessIdentity> process = ResolveExisting(psn);
  if (!process) return procNotFound;
  *pid = process->pid;
  return noErr;
}

OSStatus GetProcessForPID(pid_t pid, ProcessSerialNumber* psn) {
  if (!psn) return paramErr;
  *psn = {0, kNoProcess};
  std::optional<ProcessIdentity> process;
  if (qvdesktop::Desktop* desktop = TheDesktop())
    process = desktop->GetProcessControl().Identify(pid);
  else if (pid == ::getpid())
    process = SelfIdentity();
  if (!process) return procNotFound;
  *psn = qvcarbon::SerialNumberOf(*process);
  return noErr;
}

OSStatus CopyProcessName(const ProcessSerialNumber* psn, CFStringRef* name) {
  if (!psn || !name) return paramErr;
  *name = nullptr;
  std::optional<ProcessIdentity> process = ResolveExisting(psn);
  if (!process) return procNotFound;
  const std::string text = ApplicationOf(*process).name;
  if (text.empty()) return procNotFound;
  *name = qvcf::CreateStringFromUTF8(text);
  return noErr;
}

OSErr SameProcess(const ProcessSerialNumber* PSN1, const ProcessSerialNumber* PSN2, Boolean* result) {
  if (!result) return paramErr;
  *result = false;
  std::optional<ProcessIdentity> a = Resolve(PSN1);
  std::optional<ProcessIdentity> b = Resolve(PSN2);
  if (!a || !b) return procNotFound;
  *result = *a == *b;
  return noErr;
}

OSErr ShowHideProcess(const ProcessSerialNumber* psn, Boolean visible) {
  std::optional<ProcessIdentity> process = ResolveExisting(psn);
  qvdesktop::Desktop* desktop = TheDesktop();
  if (!process || !desktop) return procNotFound;
  qvdesktop::ApplicationList& applications = desktop->GetApplicationList();
  const bool done = visible ? applications.Show(*process) : applications.Hide(*process);
  return done ? OSErr(noErr) : OSErr(procNotFound);
}

Boolean IsProcessVisible(const ProcessSerialNumber* psn) {
  std::optional<ProcessIdentity> process = ResolveExisting(psn);
  return process && !ApplicationOf(*process).hidden;
}

OSErr KillProcess(const ProcessSerialNumber* inProcess) {
  std::optional<ProcessIdentity> process = ResolveExisting(inProcess);
  qvdesktop::Desktop* desktop = TheDesktop();
  if (!process || !desktop) return procNotFound;
  return desktop->GetProcessControl().Kill(*process) ? OSErr(noErr) : OSErr(procNotFound);
}

OSStatus RequestProcessQuit(const ProcessSerialNumber* inProcess) {
  std::optional<ProcessIdentity> process = ResolveExisting(inProcess);
  qvdesktop::Desktop* desktop = TheDesktop();
  if (!process || !desktop) return procNotFound;
  if (desktop->GetApplicationList().Quit(*process)) return noErr;
  return desktop->GetProcessControl().Terminate(*process) ? OSStatus(noErr) : OSStatus(procNotFound);
}
