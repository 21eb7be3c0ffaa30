#include "CFPreferences.h"

#include <cstdlib>
#include <string>

#include "CFBundle.h"
#include "CFData.h"
#include "CFDictionary.h"
#include "CFPropertyList.h"
#include "CFString.h"
#include "CFURL.h"
#include "internal/CFStringInternal.h"

const CFStringRef kCFPreferencesCurrentApplication = CFSTR("kCFPreferencesCurrentApplication");

namespace {

std::string ConfigHome() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && *xdg == '/') return xdg;
  const char* home = std::getenv("HOME");
  return std::string(home ? home : "") + "/.config";
}

CFStringRef DomainName(CFStringRef applicationID) {
  if (applicationID && !CFEqual(applicationID, kCFPreferencesCurrentApplication)) return applicationID;
  CFBundleRef bundle = CFBundleGetMainBundle();
  return bundle ? CFBundleGetIdentifier(bundle) : nullptr;
}

}  // namespace

CFPropertyListRef CFPreferencesCopyAppValue(CFStringRef key, CFStringRef applicationID) {
  CFStringRef domain = DomainName(applicationID);
  if (!key || !domain) return nullptr;
  std::string name = qvcf::UTF8(domain);
  // A domain is a name, never a path.
  if (name.empty() || name.find('/') != std::string::npos || name[0] == '.') return nullptr;
  std::string path = ConfigHome() + "/Quorvane/" + name + ".plist";
  CFURLRef url = CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>(path.data()),
                                                         static_cast<CFIndex>(path.size()), false);
  CFDataRef data = nullptr;
  SInt32 error = 0;
  CFPropertyListRef result = nullptr;
  if (CFURLCreateDataAndPropertiesFromResource(nullptr, url, &data, nullptr, nullptr, &error) && data) {
    CFPropertyListRef plist = CFPropertyListCreateFromXMLData(nullptr, data, kCFPropertyListImmutable, nullptr);
    if (plist && CFGetTypeID(plist) == CFDictionaryGetTypeID()) {
      result = CFDictionaryGetValue(static_cast<CFDictionaryRef>(plist), key);
      if (result) CFRetain(result);
    }
    if (plist) CFRelease(plist);
    CFRelease(data);
  }
  CFRelease(url);
  return result;
}
