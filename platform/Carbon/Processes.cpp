#include "Processes.h"

#include <unistd.h>

#include <climits>
#include <string>

#include "CFBundle.h"
#include "CFString.h"
#include "internal/CFStringInternal.h"

namespace {

bool IsCurrent(const ProcessSerialNumber* psn) {
  return psn->highLongOfPSN == 0 && psn->lowLongOfPSN == kCurrentProcess;
}

CFStringRef CopyOwnName() {
  if (CFBundleRef bundle = CFBundleGetMainBundle()) {
    CFTypeRef name = CFBundleGetValueForInfoDictionaryKey(bundle, kCFBundleNameKey);
    if (name && CFGetTypeID(name) == CFStringGetTypeID()) return CFStringCreateCopy(nullptr, static_cast<CFStringRef>(name));
  }
  char path[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return nullptr;
  std::string exe(path, n);
  return qvcf::CreateStringFromUTF8(exe.substr(exe.find_last_of('/') + 1));
}

}  // namespace

OSErr GetCurrentProcess(ProcessSerialNumber* PSN) {
  if (!PSN) return paramErr;
  *PSN = {0, kCurrentProcess};
  return noErr;
}

OSStatus CopyProcessName(const ProcessSerialNumber* psn, CFStringRef* name) {
  if (!psn || !name) return paramErr;
  *name = nullptr;
  if (!IsCurrent(psn)) return procNotFound;
  *name = CopyOwnName();
  return *name ? OSStatus(noErr) : OSStatus(procNotFound);
}
