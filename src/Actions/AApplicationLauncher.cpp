#include "Actions/AApplicationLauncher.h"

#include "Actions/ASwitcherColor.h"
#include "Actions/ASwitcherPresenters.h"
#include "CoreFoundation/CFUUID.h"

namespace {

constexpr SInt16 kDefaultAlphaPercent = 70;
constexpr SInt16 kDefaultApplicationMask = AApplicationLauncher::kApplicationsFolders |
                                           AApplicationLauncher::kUtilitiesFolders |
                                           AApplicationLauncher::kRunningApplications |
                                           AApplicationLauncher::kRecentApplications;

constexpr float kSecondsSavedOpening = 10.0f;
constexpr float kSecondsSavedAdvancing = 0.5f;

void WriteApplications(CFMutableDictionaryRef outDictionary, CFStringRef inKey, const XApplicationList& inList) {
  CFContainer<CFArrayRef> applications(inList.CreateCFArray());
  outDictionary->SetValue(inKey, applications.Get());
}

// A missing or unusable value is reported by the list, and leaves it empty.
void ReadApplications(CFDictionaryRef inDictionary, CFStringRef inKey, XApplicationList& outList) {
  outList.RemoveAll();
  outList.SetFromCFArray(static_cast<CFArrayRef>(inDictionary->GetValue(inKey)));
}

}  // namespace

AApplicationLauncher::AApplicationLauncher()
    : mUniqueID(CFUUIDCreate(kCFAllocatorDefault)),
      mColor(MakeDefaultSwitcherColor(kDefaultAlphaPercent)),
      mSwitcherUnderMouse(false),
      mHideOthers(false),
      mApplicationMask(kDefaultApplicationMask),
      mExcludeRunning(false) {}

AApplicationLauncher::AApplicationLauncher(const AApplicationLauncher& inOther)
    : HBaseAction(inOther),
      mUniqueID(inOther.mUniqueID),
      mColor(inOther.mColor),
      mSwitcherUnderMouse(inOther.mSwitcherUnderMouse),
      mHideOthers(inOther.mHideOthers),
      mApplicationMask(inOther.mApplicationMask),
      mExcludeRunning(inOther.mExcludeRunning),
      mIncludedApplications(inOther.mIncludedApplications),
      mExcludedApplications(inOther.mExcludedApplications) {}

AApplicationLauncher::~AApplicationLauncher() = default;

void AApplicationLauncher::SaveToDictionary(CFMutableDictionaryRef outDictionary) const {
  WriteSwitcherColor(outDictionary, mColor);
  outDictionary->SetValue(CFSTR("SwitcherUnderMouse"), mSwitcherUnderMouse);
  outDictionary->SetValue(CFSTR("HideOthers"), mHideOthers);
  outDictionary->SetValue(CFSTR("ApplicationMask"), static_cast<SInt64>(mApplicationMask));
  outDictionary->SetValue(CFSTR("ExcludeRunning"), mExcludeRunning);
  WriteApplications(outDictionary, CFSTR("IncludedApplications"), mIncludedApplications);
  WriteApplications(outDictionary, CFSTR("ExcludedApplications"), mExcludedApplications);
}

void AApplicationLauncher::LoadFromDictionary(CFDictionaryRef inDictionary) {
  mColor = ReadSwitcherColor(inDictionary, kDefaultAlphaPercent);
  inDictionary->Get(CFSTR("SwitcherUnderMouse"), mSwitcherUnderMouse, false);
  inDictionary->Get(CFSTR("HideOthers"), mHideOthers, false);
  inDictionary->Get(CFSTR("ExcludeRunning"), mExcludeRunning, false);
  if (!inDictionary->Get(CFSTR("ApplicationMask"), mApplicationMask)) mApplicationMask = kDefaultApplicationMask;
  ReadApplications(inDictionary, CFSTR("IncludedApplications"), mIncludedApplications);
  ReadApplications(inDictionary, CFSTR("ExcludedApplications"), mExcludedApplications);
}

HBaseAction* AApplicationLauncher::Clone() const { return new AApplicationLauncher(*this); }

HBaseAction* AApplicationLauncher::CreateNew() const { return new AApplicationLauncher(); }

float AApplicationLauncher::Execute(UInt32*, UInt32* ioModifiers) {
  UInt32 none = 0;
  return Show(ioModifiers ? ioModifiers : &none);
}

float AApplicationLauncher::DoAction() {
  UInt32 none = 0;
  return Show(&none);
}

float AApplicationLauncher::Show(UInt32* ioModifiers) {
  return PresentApplicationLauncher(mUniqueID.Get(), this, ioModifiers) ? kSecondsSavedOpening
                                                                       : kSecondsSavedAdvancing;
}
