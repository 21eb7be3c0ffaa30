#include "Carbon/DisplayNames.h"

#include <string>

#include "CoreFoundation/CFString.h"
#include "Carbon/internal/DesktopEntryFiles.h"
#include "Carbon/internal/FileReferences.h"

OSStatus LSCopyDisplayNameForRef(const FSRef* inRef, CFStringRef* outDisplayName) {
  if (!outDisplayName) return paramErr;
  *outDisplayName = nullptr;
  std::string path;
  struct stat st;
  const OSErr err = qvcarbon::PathOfRef(inRef, &path, &st);
  if (err != noErr) return err;
  std::string name = path == "/" ? path : qvcarbon::LastComponent(path);
  if (qvcarbon::IsDesktopEntryFile(path, st)) {
    if (const auto entry = qvcarbon::ReadDesktopEntryFile(path); entry && !entry->name.empty()) name = entry->name;
  }
  *outDisplayName = CFStringCreateWithBytes(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(name.data()),
                                            static_cast<CFIndex>(name.size()), kCFStringEncodingUTF8, false);
  return *outDisplayName ? OSStatus(noErr) : OSStatus(bdNamErr);
}
