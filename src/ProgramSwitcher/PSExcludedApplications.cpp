#include "ProgramSwitcher/PSExcludedApplications.h"

#include "CFMethods/CFContainer.h"
#include "Defines/ZXPreferenceKeys.h"
#include "XCAF/ZXPreferences.h"

XApplicationList* GetExcludedApplications() {
  static XApplicationList* sExcluded = new XApplicationList;
  // Read at every use, so that the editor's changes count at once.
  CFContainer<CFTypeRef> stored;
  if (ZXPreferences::CopyObject(kPref_ExcludedApplications, &stored.GetRef(), NULL) == noErr && stored.IsValid())
    sExcluded->SetFromCFArray(static_cast<CFArrayRef>(stored.Get()));
  else
    sExcluded->RemoveAll();
  return sExcluded;
}
