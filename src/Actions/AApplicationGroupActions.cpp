#include "Actions/AApplicationGroupActions.h"

#include "Actions/HSwitcherApplicationOperations.h"
#include "XCAF/XApplicationIdentifier.h"
#include "XCAF/XErrorHandler.h"
#include "XCAF/XProcessSerialNumberList.h"
#include "XCAF/XRunningApplicationsList.h"

namespace {

void SaveHonorExcluded(CFMutableDictionaryRef outDictionary, bool inHonor) {
  outDictionary->SetValue(CFSTR("HonorExcluded"), inHonor ? kCFBooleanTrue : kCFBooleanFalse);
}

}  // namespace

void AHideApplications::SaveToDictionary(CFMutableDictionaryRef outDictionary) const {
  SaveHonorExcluded(outDictionary, mHonorExcluded);
}

void AHideApplications::LoadFromDictionary(CFDictionaryRef inDictionary) {
  inDictionary->Get(CFSTR("HonorExcluded"), mHonorExcluded, true);
}

SInt32 AHideApplications::GetActionType() const {
  switch (mWhich) {
    case kAll:
      return hkaHideAll;
    case kCurrent:
      return hkaHideCurrent;
    default:
      return hkaHideOthers;
  }
}

float AHideApplications::DoAction() {
  switch (mWhich) {
    case kAll:
      XApplicationIdentifier::GetFinder().SwitchAndHideOthers(mHonorExcluded);
      return 5.0f;
    case kCurrent: {
      // The engine has no windows of its own to hide: the application the user works in is
      // the one meant.
      ProcessSerialNumber front;
      if (GetFrontProcess(&front) == noErr) ShowHideProcess(&front, false);
      return 2.0f;
    }
    default:
      XApplicationIdentifier::GetCurrentApplication().HideOthers(mHonorExcluded);
      return 5.0f;
  }
}

void AQuitApplications::SaveToDictionary(CFMutableDictionaryRef outDictionary) const {
  SaveHonorExcluded(outDictionary, mHonorExcluded);
}

void AQuitApplications::LoadFromDictionary(CFDictionaryRef inDictionary) {
  inDictionary->Get(CFSTR("HonorExcluded"), mHonorExcluded, true);
}

float AQuitApplications::DoAction() {
  HSwitcherApplicationOperations* operations = GetSwitcherApplicationOperations();
  if (!operations) {
    XLog("always", CFSTR("No application list is available in this program: quitting applications does nothing"));
    return 0.0f;
  }
  return 3.0f * static_cast<float>(operations->QuitApplications(mWhich == kOthers, mHonorExcluded));
}

float AShowApplications::DoAction() {
  XProcessSerialNumberList processes;
  XRunningApplicationsList::GetProcesses(processes, false);
  for (CFIndex i = 0; i < processes.GetCount(); ++i)
    if (!IsProcessVisible(&processes[i])) ShowHideProcess(&processes[i], true);
  return 5.0f;
}
