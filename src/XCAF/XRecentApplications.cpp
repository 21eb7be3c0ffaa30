// The recent half of the running-applications module: the list of recently used applications
// and its file.
#include "CFMethods/CFContainer.h"
#include "Defines/ZXPreferenceKeys.h"
#include "XCAF/ZXPreferences.h"
#include "Carbon/OSTypes.h"
#include "XCAF/XApplicationList.h"
#include "XCAF/XCoreFoundation.h"
#include "XCAF/XException.h"
#include "XCAF/XFileSpec.h"
#include "XCAF/XRunningApplicationsList.h"

namespace {

const CFStringRef kRecentApplicationsFileName = CFSTR("Quorvane Recent Applications.plist");

XApplicationList& Recent() {
  static XApplicationList* sRecent = new XApplicationList;
  return *sRecent;
}

bool IsSaving() { return ZXPreferences::GetBool(kPref_SaveRecentApplicationsID, kDefault_SaveRecentApplicationsID); }

void DeleteRecentApplicationsFile() {
  try {
    FSRef file;
    ZXPreferences::GetPreferencesFile(kRecentApplicationsFileName, &file);
    XFileSpec(file).Delete();
  } catch (const XException&) {
    // No file: nothing to delete.
  }
}

}  // namespace

namespace XRunningApplicationsList {

void AddRecentApplication(const ProcessSerialNumber& inPSN) {
  XApplicationList& recent = Recent();
  // The process's application, made once for the search and the entry (IndexOfProcess makes it
  // the same way).
  const XApplicationIdentifier application(inPSN);
  const CFIndex listed = recent.IndexOf(application);
  if (listed != kCFNotFound) recent.Remove(listed);
  ProcessInfoRec info = {};
  info.processInfoLength = sizeof info;
  // A program whose file cannot be found names no application; it would only stand in for
  // every other such program.
  if (GetProcessInformation(&inPSN, &info) == noErr && (info.processMode & modeOnlyBackground) == 0 &&
      application.IsInitialized())
    recent.Append(application);
  if (recent.GetCount() > kMaxRecentApplications) recent.Remove(0);
}

void GetRecentApplications(XApplicationList& outApplications, CFIndex inMax, bool inNotRunningOnly) {
  outApplications.RemoveAll();
  XApplicationList& recent = Recent();
  for (CFIndex i = recent.GetCount() - 1; i >= 0 && outApplications.GetCount() < inMax; --i) {
    XApplicationIdentifier& application = recent.Get(i);
    if (inNotRunningOnly && application.IsRunning()) continue;
    outApplications.Append(application);
  }
}

void RemoveRecentApplication(const XApplicationIdentifier& inApplication) {
  XApplicationIdentifier application(inApplication);
  if (application.IsRunning()) return;
  XApplicationList& recent = Recent();
  for (CFIndex i = recent.GetCount() - 1; i >= 0; --i)
    if (recent.Get(i) == application) recent.Remove(i);
}

void ClearRecentApplications() {
  Recent().RemoveAll();
  for (const ProcessSerialNumber& psn : EnumerateProcessesLeastRecentFirst()) AddRecentApplication(psn);
}

void LoadRecentApplications() {
  if (!IsSaving()) {
    DeleteRecentApplicationsFile();
    return;
  }
  try {
    FSRef file;
    ZXPreferences::GetPreferencesFile(kRecentApplicationsFileName, &file);
    CFContainer<CFPropertyListRef> list(XFileSpec(file).CopyPropertyList());
    Recent().SetFromCFArray(static_cast<CFArrayRef>(list.Get()));
  } catch (const XException&) {
    // No file yet, or one that holds no property list: start with what there is.
  }
}

void SaveRecentApplications() {
  if (!IsSaving()) {
    DeleteRecentApplicationsFile();
    return;
  }
  try {
    FSRef file;
    ZXPreferences::GetPreferencesFileCreating(kRecentApplicationsFileName, &file);
    XFileSpec spec(file);
    CFContainer<CFArrayRef> list(Recent().CreateCFArray());
    spec.WritePropertyList(list.Get());
    spec.SetCreatorAndType(MakeOSType("zQVE"), MakeOSType("pref"));
  } catch (const XException&) {
    XReportError("SaveRecentApplications Exception");
  }
}

void ResetRecentApplicationsForTesting() { Recent().RemoveAll(); }

}  // namespace XRunningApplicationsList
