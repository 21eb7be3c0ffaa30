#include "Actions/HApplicationActionBase.h"

#include "CFMethods/CFContainer.h"
#include "CFMethods/CFFunctions.h"
#include "XCAF/XException.h"

HApplicationActionBase::HApplicationActionBase(const HApplicationActionBase& inOther)
    : HBaseAction(inOther), HActionWithApplicationBase() {
  if (inOther.mApplication.IsInitialized()) mApplication = inOther.mApplication;
}

void HApplicationActionBase::SaveToDictionary(CFMutableDictionaryRef outDictionary) const {
  CFContainer<CFMutableDictionaryRef> application(mApplication.CreateDictionary());
  outDictionary->SetValue(CFSTR("Application"), application.Get());
}

void HApplicationActionBase::LoadFromDictionary(CFDictionaryRef inDictionary) {
  CFTypeRef stored = NULL;
  if (!inDictionary->Get(CFSTR("Application"), stored)) XThrow(CFSTR("app"), kXExceptionFailedCheck);
  // The identifier checks the value itself, with its own error.
  mApplication = XApplicationIdentifier(static_cast<CFDictionaryRef>(stored));
}

CFStringRef HApplicationActionBase::GetTitle() const {
  CFCS format(CopyLocalizedString(TitleFormatKey()));
  CFCS name(mApplication.CopyName());
  return CreateStringWithFormat(format.Get(), name.Get());
}

XIcon HApplicationActionBase::GetDisplayIcon() const {
  if (!mApplication.IsInitialized()) return GetIcon();
  return mApplication.GetIcon();
}

bool HApplicationActionBase::FindApplicationFile(FSRef* outFile) const {
  return mApplication.IsInitialized() && mApplication.GetFSRef(outFile) == noErr;
}
