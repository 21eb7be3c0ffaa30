#include "Actions/AOpenActions.h"

#include "Actions/HFailedCallReport.h"
#include "Carbon/EventLoopTimers.h"
#include "Carbon/LaunchServices.h"
#include "CFMethods/CFFunctions.h"
#include "CoreFoundation/CFURL.h"
#include "Defines/ZXPreferenceKeys.h"
#include "XCAF/XErrorHandler.h"
#include "XCAF/XProcessSerialNumberList.h"
#include "XCAF/ZXPreferences.h"

namespace {

// Read at each open: one value for the whole process.
float gOpenFileDelay = kDefault_OpenFileDelay;

bool IsNoProcess(const ProcessSerialNumber& inPSN) { return inPSN.highLongOfPSN == 0 && inPSN.lowLongOfPSN == kNoProcess; }

// The application file of the front process; false when it cannot be read.
bool GetFrontApplicationFile(FSRef* outFile, ProcessSerialNumber* outPSN) {
  ProcessSerialNumber front;
  if (GetFrontProcess(&front) != noErr) return false;
  if (outPSN) *outPSN = front;
  return GetProcessBundleLocation(&front, outFile) == noErr;
}

CFStringRef CopyFormatted(CFStringRef inFormatKey, CFStringRef inArgument) {
  CFCS format(CopyLocalizedString(inFormatKey));
  return CreateStringWithFormat(format.Get(), inArgument);
}

}  // namespace

void HOneFileAction::SaveToDictionary(CFMutableDictionaryRef outDictionary) const {
  mFile.AddToDictionary(outDictionary, CFSTR("File"), CFSTR("NewFile"));
}

void HOneFileAction::LoadFromDictionary(CFDictionaryRef inDictionary) {
  mFile.SetFromDictionary(inDictionary, CFSTR("File"), CFSTR("NewFile"));
}

XIcon HOneFileAction::GetDisplayIcon() const {
  const FSRef* file = mFile.GetFSRef();
  if (!file) return GetIcon();
  return XIcon(*file, 0);
}

CFStringRef AOpen1File::GetTitle() const {
  CFCS name(mFile.CopyDisplayName());
  return CopyFormatted(CFSTR("zxOpen1FileTitleFormat"), name.Get());
}

float AOpen1File::DoAction() {
  ZXPreferences::GetFloat(kPref_OpenFileDelay, &gOpenFileDelay, kDefault_OpenFileDelay);
  const OSStatus err = LSOpenFSRef(GetFile(), NULL);
  if (err != noErr) ReportFailedCall("::LSOpenFSRef( GetFileRef(), __null )", err);
  mStartTime = GetCurrentEventTime();
  return 10.0f;
}

bool AOpen1File::IsActionCompleted() { return mStartTime + gOpenFileDelay < GetCurrentEventTime(); }

CFStringRef AOpenPrefPane::GetTitle() const {
  CFCS name;
  if (mFile.GetFSRef()) name = CFCS(mFile.CopyDisplayName());
  return CopyFormatted(CFSTR("zxOpenPrefPaneTitleFormat"), name.IsValid() ? name.Get() : CFSTR("Unknown"));
}

float AOpenPrefPane::DoAction() {
  mOpened = false;
  mOpenedPSN = {0, kNoProcess};
  const FSRef* pane = GetFile();
  const OSStatus err = pane ? LSOpenItemsWithRole(pane, 1, kLSRolesAll, NULL, NULL, &mOpenedPSN, 1) : fnfErr;
  if (err != noErr)
    ReportFailedCall("LSOpenFromRefSpec( &theLaunchSpec, __null )", err);
  else
    mOpened = true;
  return 10.0f;
}

bool AOpenPrefPane::IsActionCompleted() {
  if (!mOpened) return true;
  FSRef front;
  ProcessSerialNumber frontPSN;
  if (!GetFrontApplicationFile(&front, &frontPSN)) return false;
  if (!IsNoProcess(mOpenedPSN) && XProcessSerialNumberList::IsSameProcess(frontPSN, mOpenedPSN)) return true;
  const FSRef* pane = GetFile();
  return pane && FSCompareFSRefs(pane, &front) == noErr;
}

AOpenURL::AOpenURL() {
  CFCS text(CopyLocalizedString(CFSTR("zxDefaultOpenURLValue")));
  SetURLText(text.Get());
}

AOpenURL::AOpenURL(const AOpenURL& inOther) : HBaseAction(inOther) {
  if (inOther.mURL.IsValid()) SetURLText(CFURLGetString(inOther.mURL.Get()));
}

void AOpenURL::SetURLText(CFStringRef inText) { mURL.Adopt(inText ? CFURLCreateWithString(kCFAllocatorDefault, inText, NULL) : NULL); }

void AOpenURL::SaveToDictionary(CFMutableDictionaryRef outDictionary) const {
  if (mURL.IsValid()) outDictionary->SetValue(CFSTR("URL"), CFURLGetString(mURL.Get()));
}

void AOpenURL::LoadFromDictionary(CFDictionaryRef inDictionary) {
  CFStringRef text;
  if (inDictionary->Get(CFSTR("URL"), text) && CFStringGetLength(text) > 0) {
    SetURLText(text);
    return;
  }
  CFCS fallback(CopyLocalizedString(CFSTR("zxDefaultOpenURLValue")));
  SetURLText(fallback.Get());
}

CFStringRef AOpenURL::GetTitle() const {
  if (!mURL.IsValid()) return GetTypeTitle();
  return CopyFormatted(CFSTR("zxOpenURLTitleFormat"), CFURLGetString(mURL.Get()));
}

float AOpenURL::DoAction() {
  mOpened = false;
  if (!mURL.IsValid()) return 0.0f;
  const OSStatus err = LSOpenCFURLRef(mURL.Get(), NULL);
  if (err != noErr)
    XLog("always", CFSTR("Failed to open URL %@ with error %d"), CFURLGetString(mURL.Get()), static_cast<int>(err));
  else
    mOpened = true;
  return 10.0f + 0.25f * static_cast<float>(CFStringGetLength(CFURLGetString(mURL.Get())));
}

bool AOpenURL::IsActionCompleted() {
  // Nothing was opened, so nothing will come to the front.
  if (!mOpened) return true;
  FSRef front;
  if (!GetFrontApplicationFile(&front, NULL)) return true;
  FSRef handler;
  if (LSGetApplicationForURL(mURL.Get(), kLSRolesAll, &handler, NULL) != noErr) return false;
  return FSCompareFSRefs(&handler, &front) == noErr;
}
