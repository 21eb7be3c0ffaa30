// What an application identifier does to its application: switch to it, hide, quit, force
// quit, relaunch, hide the others, and show it in the file manager.
#include <vector>

#include "SystemServices/FileManagerRequests.h"
#include "Carbon/LaunchServices.h"
#include "Carbon/OSTypes.h"
#include "CFMethods/CFContainer.h"
#include "XCAF/DeferredRelauncher.h"
#include "XCAF/XApplicationIdentifier.h"
#include "CFMethods/XAssert.h"
#include "XCAF/XErrorHandler.h"
#include "XCAF/XProcessSerialNumberList.h"
#include "XCAF/XRunningApplicationsList.h"

namespace {

enum class FileManagerView { kReveal, kInformation };

// The application file as a path, for the file manager.
bool CopyFilePath(const FSRef& inFile, std::string* outPath) {
  UInt8 path[4096];
  if (FSRefMakePath(&inFile, path, sizeof path) != noErr) return false;
  *outPath = reinterpret_cast<const char*>(path);
  return true;
}

void ShowInFileManager(XApplicationIdentifier& inApplication, FileManagerView inView) {
  FSRef file;
  std::string path;
  if (inApplication.GetFSRef(&file) != noErr || !CopyFilePath(file, &path)) {
    XLog("always", inView == FileManagerView::kReveal ? CFSTR("RevealInFinder lost application")
                                                      : CFSTR("GetInfoInFinder lost application"));
    return;
  }
  const OSType finder = MakeOSType("MACS");
  ProcessSerialNumber finderPSN;
  if (XRunningApplicationsList::FindProcessByCreator(XRunningApplicationsList::kTakeListed, &finder, &finderPSN))
    XAssertNoErr( SetFrontProcess( &finderPSN ) );
  const bool sent = inView == FileManagerView::kReveal ? qvservices::ShowItemsInFileManager({path})
                                                       : qvservices::ShowItemPropertiesInFileManager({path});
  XAssert( sent );
}

XApplicationIdentifier::OthersHider* gOthersHider = NULL;


}  // namespace

void XApplicationIdentifier::Switch() {
  ProcessSerialNumber psn;
  if (GetPSN(&psn)) {
    SetFrontProcess(&psn);
    return;
  }
  FSRef file;
  if (GetFSRef(&file) == noErr) {
    LSOpenItemsWithRole(&file, 1, kLSRolesAll, NULL, NULL, NULL, 0);
    return;
  }
  XLog("always", CFSTR("Switch lost application"));
}

void XApplicationIdentifier::Hide() {
  ProcessSerialNumber psn;
  if (GetPSN(&psn)) ShowHideProcess(&psn, false);
}

OSStatus XApplicationIdentifier::Quit(bool inRelaunch) {
  ProcessSerialNumber psn;
  if (!GetPSN(&psn)) return noErr;
  if (inRelaunch) ScheduleRelaunch(psn);
  return XProcessSerialNumberList::SendProcessQuitAE(&psn);
}

void XApplicationIdentifier::ForceQuit(bool inRelaunch) {
  ProcessSerialNumber psn;
  if (!GetPSN(&psn)) return;
  if (inRelaunch) ScheduleRelaunch(psn);
  pid_t pid;
  if (HasRunningApplicationClass() && GetPID(&pid, true) &&
      // Asked of the process itself: a cached process passes GetPSN without the background-only test.
      !XProcessSerialNumberList::IsBackgroundOnly(psn)) {
    // By the process itself rather than its pid, which may belong to another by now; one that
    // has gone meanwhile is no failure.
    KillProcess(&psn);
    return;
  }
  Quit(false);
}

void XApplicationIdentifier::ScheduleRelaunch(const ProcessSerialNumber& inPSN) {
  FSRef file;
  if (GetFSRef(&file) == noErr) new DeferredRelauncher(file, inPSN);
}

void XApplicationIdentifier::HideOthers(bool inUseExclusions) { HideOthers(inUseExclusions, false); }

void XApplicationIdentifier::SwitchAndHideOthers(bool inUseExclusions) { HideOthers(inUseExclusions, true); }

void XApplicationIdentifier::HideOthers(bool inUseExclusions, bool inSwitch) {
  if (gOthersHider) gOthersHider->HideOthers(*this, inUseExclusions, inSwitch);
}

void XApplicationIdentifier::SetOthersHider(OthersHider* inHider) { gOthersHider = inHider; }

void XApplicationIdentifier::RevealInFinder() { ShowInFileManager(*this, FileManagerView::kReveal); }

void XApplicationIdentifier::GetInfoInFinder() { ShowInFileManager(*this, FileManagerView::kInformation); }
