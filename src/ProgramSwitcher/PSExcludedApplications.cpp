#include "ProgramSwitcher/PSExcludedApplications.h"

#include "CFMethods/CFContainer.h"
#include "Defines/ZXPreferenceKeys.h"
#include "XCAF/XNotificationCenter.h"
#include "XCAF/ZXPreferences.h"

namespace {

const CFStringRef kExcludedApplicationsChanged = CFSTR("ZX_ExcludedApplicationsChanged");

struct ExcludedApplications {
  XApplicationList list;
  bool loaded = false;
};

ExcludedApplications& Excluded() {
  static ExcludedApplications* sExcluded = new ExcludedApplications;
  return *sExcluded;
}

// Marks the list for reading again when the editor has stored a new one.
class ExcludedAppsChangedWatcher final : public XNotificationCenter {
 public:
  ExcludedAppsChangedWatcher() { AddObserver(kExcludedApplicationsChanged); }
  ~ExcludedAppsChangedWatcher() override { RemoveAllObservers(); }

  void HandleNotification(CFStringRef inName, CFDictionaryRef inUserInfo) override {
    if (CFStringCompare(inName, kExcludedApplicationsChanged, 0) == kCFCompareEqualTo) Excluded().loaded = false;
    XNotificationCenter::HandleNotification(inName, inUserInfo);
  }
};

}  // namespace

XApplicationList* GetExcludedApplications() {
  ExcludedApplications& excluded = Excluded();
  if (!excluded.loaded) {
    excluded.loaded = true;
    CFContainer<CFTypeRef> stored;
    if (ZXPreferences::CopyObject(kPref_ExcludedApplications, &stored.GetRef(), NULL) == noErr && stored.IsValid())
      excluded.list.SetFromCFArray(static_cast<CFArrayRef>(stored.Get()));
    else
      excluded.list.RemoveAll();
  }
  static ExcludedAppsChangedWatcher* sWatcher = new ExcludedAppsChangedWatcher;
  (void)sWatcher;
  return &excluded.list;
}

void ResetExcludedApplicationsForTesting() {
  Excluded().loaded = false;
  Excluded().list.RemoveAll();
}
