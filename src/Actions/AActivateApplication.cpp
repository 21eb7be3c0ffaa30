#include "Actions/AActivateApplication.h"

#include "Carbon/LaunchServices.h"
#include "Actions/HFailedCallReport.h"
#include "XCAF/XErrorHandler.h"
#include "XCAF/XProcessSerialNumberList.h"
#include "XCAF/XRunningApplicationsList.h"

namespace {

const CFStringRef kAlreadyActivatedNames[] = {CFSTR("Normal"), CFSTR("SwitchToLast"), CFSTR("Hide"), CFSTR("Quit")};

}  // namespace

AActivateApplication::AActivateApplication(const AActivateApplication& inOther)
    : HApplicationActionBase(inOther),
      mReopenWindows(inOther.mReopenWindows),
      mAlreadyActivatedAction(inOther.mAlreadyActivatedAction) {}

void AActivateApplication::SaveToDictionary(CFMutableDictionaryRef outDictionary) const {
  HApplicationActionBase::SaveToDictionary(outDictionary);
  outDictionary->SetValue(CFSTR("ReopenWindows"), mReopenWindows ? kCFBooleanTrue : kCFBooleanFalse);
  const SInt32 action = mAlreadyActivatedAction >= kNormal && mAlreadyActivatedAction <= kQuit ? mAlreadyActivatedAction : kNormal;
  outDictionary->SetValue(CFSTR("AlreadyActivatedActionType"), kAlreadyActivatedNames[action]);
}

void AActivateApplication::LoadFromDictionary(CFDictionaryRef inDictionary) {
  HApplicationActionBase::LoadFromDictionary(inDictionary);
  inDictionary->Get(CFSTR("ReopenWindows"), mReopenWindows, false);
  mAlreadyActivatedAction = kNormal;
  CFStringRef name;
  if (inDictionary->Get(CFSTR("AlreadyActivatedActionType"), name))
    for (SInt32 i = kNormal; i <= kQuit; ++i)
      if (CFStringCompare(name, kAlreadyActivatedNames[i], 0) == kCFCompareEqualTo) mAlreadyActivatedAction = i;
}

bool AActivateApplication::IsInFront(const FSRef& inFile, bool* outRunning, bool* outBackgroundOnly) const {
  ProcessSerialNumber psn;
  bool backgroundOnly = false;
  *outRunning = XRunningApplicationsList::FindProcessByBundle(XRunningApplicationsList::kMustExist, inFile, &psn,
                                                              &backgroundOnly);
  *outBackgroundOnly = *outRunning && backgroundOnly;
  if (!*outRunning) return false;
  ProcessSerialNumber frontPSN;
  if (GetFrontProcess(&frontPSN) != noErr) return false;
  return XProcessSerialNumberList::IsSameProcess(psn, frontPSN);
}

float AActivateApplication::DoAction() {
  XLog("CPU", CFSTR("AActivateApplication::DoAction"));
  mCompletionState = kNothingToWaitFor;
  FSRef file;
  if (!FindApplicationFile(&file)) return 0.0f;

  ProcessSerialNumber psn;
  bool backgroundOnly = false;
  const bool running =
      XRunningApplicationsList::FindProcessByBundle(XRunningApplicationsList::kMustExist, file, &psn, &backgroundOnly);
  ProcessSerialNumber frontPSN = {0, kNoProcess};
  bool inFront = false;
  if (running) {
    const OSErr frontErr = GetFrontProcess(&frontPSN);
    if (frontErr != noErr) ReportFailedCall("GetFrontProcess( &frontPSN )", frontErr);
    inFront = frontErr == noErr && XProcessSerialNumberList::IsSameProcess(psn, frontPSN);
  }

  if (inFront && mAlreadyActivatedAction != kNormal) {
    switch (mAlreadyActivatedAction) {
      case kSwitchToLast: {
        ProcessSerialNumber lastPSN = XRunningApplicationsList::GetPreviousFrontProcess();
        XAssertNoErr( SetFrontProcess( &lastPSN ) );
        break;
      }
      case kHide:
        ShowHideProcess(&psn, false);
        break;
      case kQuit:
        XProcessSerialNumberList::SendProcessQuitAE(&psn);
        break;
    }
    mCompletionState = kWaitUntilLeftFront;
    return 0.0f;
  }

  if (!mReopenWindows && running) {
    if (!backgroundOnly) {
      OSStatus err = SetFrontProcess(&psn);
      if (err == noErr)
        mCompletionState = kWaitUntilInFront;
      else
        ReportFailedCall("err = SetFrontProcess( &psn )", err);
    }
    return 2.0f;
  }

  LSApplicationParameters params = {0, kLSLaunchNoParams | kLSLaunchStartClassic, &file, NULL, NULL, NULL, NULL};
  OSStatus err = LSOpenApplication(&params, NULL);
  if (err == noErr)
    mCompletionState = kWaitUntilInFront;
  else
    ReportFailedCall("err = LSOpenApplication( &params, __null )", err);
  return 10.0f;
}

bool AActivateApplication::IsActionCompleted() {
  XLog("CPU", CFSTR("AActivateApplication::IsActionCompleted"));
  if (mCompletionState == kNothingToWaitFor) return true;
  FSRef theTargetApp;
  OSStatus err = mApplication.GetFSRef(&theTargetApp);
  if (err != noErr) {
    ReportFailedCall("err = GetApplication().GetFSRef( theTargetApp )", err);
    mCompletionState = kNothingToWaitFor;
    return true;
  }
  bool running = false, backgroundOnly = false;
  const bool inFront = IsInFront(theTargetApp, &running, &backgroundOnly);
  if (backgroundOnly) mCompletionState = kNothingToWaitFor;
  if (mCompletionState == kWaitUntilInFront && inFront) mCompletionState = kNothingToWaitFor;
  if (mCompletionState == kWaitUntilLeftFront && !inFront) mCompletionState = kNothingToWaitFor;
  return mCompletionState == kNothingToWaitFor;
}
