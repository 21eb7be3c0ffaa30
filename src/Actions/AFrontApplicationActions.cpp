#include "Actions/AFrontApplicationActions.h"

#include "Actions/HFailedCallReport.h"
#include "Actions/HSwitcherApplicationOperations.h"
#include "XCAF/XErrorHandler.h"
#include "XCAF/XProcessSerialNumberList.h"
#include "XCAF/XRunningApplicationsList.h"

namespace {

bool IsNoProcess(const ProcessSerialNumber& inPSN) { return inPSN.highLongOfPSN == 0 && inPSN.lowLongOfPSN == kNoProcess; }

bool IsFront(const ProcessSerialNumber& inPSN) {
  ProcessSerialNumber front;
  return GetFrontProcess(&front) == noErr && XProcessSerialNumberList::IsSameProcess(front, inPSN);
}

}  // namespace

float ABringWindowsForward::DoAction() {
  ProcessSerialNumber frontApp;
  const OSErr frontErr = GetFrontProcess(&frontApp);
  if (frontErr != noErr) {
    ReportFailedCall("GetFrontProcess( &frontApp )", frontErr);
    return 2.0f;
  }
  const OSErr err = SetFrontProcess(&frontApp);
  if (err != noErr) ReportFailedCall("SetFrontProcess( &frontApp )", err);
  return 2.0f;
}

float ALastApplication::DoAction() {
  mLastAppPSN = XRunningApplicationsList::GetPreviousFrontProcess();
  // A background-only process (the engine itself, a panel) never comes to the front.
  bool backgroundOnly = false;
  XRunningApplicationsList::GetBackgroundOnly(XRunningApplicationsList::kTakeListed, mLastAppPSN, &backgroundOnly);
  const OSErr err = backgroundOnly ? procNotFound : SetFrontProcess(&mLastAppPSN);
  if (err != noErr) {
    ReportFailedCall("SetFrontProcess( &mLastAppPSN )", err);
    // Nothing was brought forward, so there is nothing to wait for.
    mLastAppPSN = {0, kNoProcess};
  }
  return 2.0f;
}

bool ALastApplication::IsActionCompleted() { return IsNoProcess(mLastAppPSN) || IsFront(mLastAppPSN); }

float ANextApplication::DoAction() {
  mActivatedPSN = {0, kNoProcess};
  if (HSwitcherApplicationOperations* operations = GetSwitcherApplicationOperations())
    mActivatedPSN = operations->ActivateNextApplication();
  else
    XLog("always", CFSTR("No application list is available in this program: switching to the next application does nothing"));
  return 4.0f;
}

bool ANextApplication::IsActionCompleted() { return IsNoProcess(mActivatedPSN) || IsFront(mActivatedPSN); }
