#include "Carbon/DisplayNames.h"

#include <optional>
#include <string>

#include "CoreFoundation/CFString.h"
#include "Carbon/internal/DesktopEntryFiles.h"
#include "Carbon/internal/FileReferences.h"
#include "desktop/Desktop.h"

namespace {

// An installed entry's name as the application index has read it, so that naming the installed
// applications does not read every entry file again. Most ids are the file name.
std::optional<std::string> IndexedName(const std::string& inPath) {
  qvdesktop::Desktop* desktop = qvdesktop::CurrentDesktop();
  if (!desktop) return std::nullopt;
  const auto entry = desktop->GetApplicationIndex().Entry(qvcarbon::LastComponent(inPath));
  if (!entry || entry->path != inPath || entry->name.empty()) return std::nullopt;
  return entry->name;
}

}  // namespace

OSStatus LSCopyDisplayNameForRef(const FSRef* inRef, CFStringRef* outDisplayName) {
  if (!outDisplayName) return paramErr;
  *outDisplayName = nullptr;
  std::string path;
  struct stat st;
  const OSErr err = qvcarbon::PathOfRef(inRef, &path, &st);
  if (err != noErr) return err;
  std::string name = path == "/" ? path : qvcarbon::LastComponent(path);
  if (qvcarbon::IsDesktopEntryFile(path, st)) {
    if (const auto indexed = IndexedName(path))
      name = *indexed;
    else if (const auto entry = qvcarbon::ReadDesktopEntryFile(path); entry && !entry->name.empty())
      name = entry->name;
  }
  *outDisplayName = CFStringCreateWithBytes(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(name.data()),
                                            static_cast<CFIndex>(name.size()), kCFStringEncodingUTF8, false);
  return *outDisplayName ? OSStatus(noErr) : OSStatus(bdNamErr);
}
