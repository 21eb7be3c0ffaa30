#include "Macros/QuickMacroFile.h"

#include <time.h>

#include "Actions/HActionList.h"
#include "CFMethods/CFContainer.h"
#include "CFMethods/CFFunctions.h"
#include "CoreFoundation/CFDate.h"
#include "CoreFoundation/CFPropertyList.h"
#include "XCAF/XErrorHandler.h"
#include "XCAF/ZXPreferences.h"
#include "CFMethods/XAssert.h"
#include "XCAF/XCoreFoundation.h"
#include "XCAF/XException.h"
#include "XCAF/XFileSpec.h"

namespace {

const CFStringRef kQuickMacrosFileName = CFSTR("Quick Macros.plist");

// "Quick Macros.plist.unreadable-20240131-235959", in local time.
CFStringRef CreateSetAsideName() {
  const time_t now = static_cast<time_t>(CFAbsoluteTimeGetCurrent() + kCFAbsoluteTimeIntervalSince1970);
  struct tm local = {};
  localtime_r(&now, &local);
  char stamp[32] = "";
  strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return CreateStringWithFormat(CFSTR("%@.unreadable-%s"), kQuickMacrosFileName, stamp);
}

// What the file holds; an empty dictionary when there is no file or it was unreadable and has
// been moved aside. NULL when a file is there that must not be written over: one that could not
// be read, or not be moved aside.
CFDictionaryRef CopyStoredQuickMacros() {
  FSRef ref;
  try {
    ZXPreferences::GetPreferencesFile(kQuickMacrosFileName, &ref);
  } catch (const XException&) {
    return CreateMutableDictionary(0);  // none yet
  }
  XFileSpec file(ref);
  CFContainer<CFDataRef> data;
  try {
    data.Adopt(file.CopyData());
  } catch (const XException& e) {
    XLogUncaughtException(e, CFSTR("Reading Quick Macros.plist"));
    return NULL;
  }
  // An empty file is what a first save leaves when it is cut short before the contents arrive.
  if (CFDataGetLength(data.Get()) == 0) return CreateMutableDictionary(0);
  CFPropertyListRef stored =
      CFPropertyListCreateFromXMLData(kCFAllocatorDefault, data.Get(), kCFPropertyListImmutable, NULL);
  if (stored && CFGetTypeID(stored) == CFDictionaryGetTypeID()) return static_cast<CFDictionaryRef>(stored);
  if (stored) CFRelease(stored);

  CFCS asideName(CreateSetAsideName());
  if (!file.Rename(asideName.Get())) {
    XLog("always", CFSTR("Quick Macros.plist cannot be read and could not be moved aside: it is left as it is and "
                         "no quick macro is stored"));
    return NULL;
  }
  XLog("always", CFSTR("Quick Macros.plist cannot be read: it was moved aside as \"%@\" and a new file is started"),
       asideName.Get());
  return CreateMutableDictionary(0);
}

}  // namespace

bool GetQuickMacroActions(CFStringRef inQuickMacroUID, HActionList& outActions) {
  XAssert( inQuickMacroUID );
  if (!inQuickMacroUID) return false;
  CFContainer<CFDictionaryRef> stored(CopyStoredQuickMacros());
  if (stored.IsNull()) return false;
  CFTypeRef actions = stored->GetValue(inQuickMacroUID);
  if (!actions || CFGetTypeID(actions) != CFArrayGetTypeID()) return false;
  outActions.Load(static_cast<CFArrayRef>(actions));
  return true;
}

void SetQuickMacroActions(CFStringRef inQuickMacroUID, const HActionList& inActions) {
  XAssert( inQuickMacroUID );
  if (!inQuickMacroUID) return;
  CFContainer<CFDictionaryRef> stored(CopyStoredQuickMacros());
  if (stored.IsNull()) return;
  CFContainer<CFMutableDictionaryRef> updated(CFDictionaryCreateMutableCopy(kCFAllocatorDefault, 0, stored.Get()));
  CFContainer<CFArrayRef> actions(inActions.CopyCFArray());
  updated->SetValue(inQuickMacroUID, actions.Get());
  try {
    FSRef ref;
    ZXPreferences::GetPreferencesFileCreating(kQuickMacrosFileName, &ref);
    XFileSpec(ref).WritePropertyList(updated.Get());
  } catch (const XException& e) {
    XLogUncaughtException(e, CFSTR("SetQuickMacroActions"));
  }
}
