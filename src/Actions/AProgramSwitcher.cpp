#include "Actions/AProgramSwitcher.h"

#include "Actions/ASwitcherColor.h"
#include "Actions/ASwitcherPresenters.h"
#include "CoreFoundation/CFUUID.h"
#include "CFMethods/XAssert.h"

namespace {

const CFStringRef kSortOrderNames[] = {CFSTR("ByLaunch"), CFSTR("ByAlphabetical"), CFSTR("ByUse"), NULL};
const CFStringRef kWindowTypeNames[] = {CFSTR("VerticalList"), CFSTR("HorizontalIcons"), CFSTR("IconGrid"),
                                        CFSTR("CoverFlow"), NULL};

constexpr SInt16 kDefaultAlphaPercent = 50;
constexpr SInt16 kDefaultIconSize = 64;

constexpr float kSecondsSavedOpening = 5.0f;
constexpr float kSecondsSavedAdvancing = 0.5f;

}  // namespace

AProgramSwitcher::AProgramSwitcher()
    : mUniqueID(CFUUIDCreate(kCFAllocatorDefault)),
      mSortOrder(ByUse),
      mWindowType(IconGrid),
      mColor(MakeDefaultSwitcherColor(kDefaultAlphaPercent)),
      mIconSize(kDefaultIconSize),
      mSwitcherUnderMouse(false),
      mHideOthers(false),
      mMouseRollover(true) {}

AProgramSwitcher::AProgramSwitcher(const AProgramSwitcher& inOther)
    : HBaseAction(inOther),
      mUniqueID(inOther.mUniqueID),
      mIncludedApplications(inOther.mIncludedApplications),
      mSortOrder(inOther.mSortOrder),
      mWindowType(inOther.mWindowType),
      mColor(inOther.mColor),
      mIconSize(inOther.mIconSize),
      mSwitcherUnderMouse(inOther.mSwitcherUnderMouse),
      mHideOthers(inOther.mHideOthers),
      mMouseRollover(inOther.mMouseRollover) {}

AProgramSwitcher::~AProgramSwitcher() = default;

void AProgramSwitcher::SaveToDictionary(CFMutableDictionaryRef outDictionary) const {
  outDictionary->SetValue(CFSTR("SortOrder"), kSortOrderNames[mSortOrder]);
  outDictionary->SetValue(CFSTR("WindowType"), kWindowTypeNames[mWindowType]);
  WriteSwitcherColor(outDictionary, mColor);
  outDictionary->SetValue(CFSTR("IconSize"), static_cast<SInt64>(mIconSize));
  outDictionary->SetValue(CFSTR("SwitcherUnderMouse"), mSwitcherUnderMouse);
  outDictionary->SetValue(CFSTR("HideOthers"), mHideOthers);
  outDictionary->SetValue(CFSTR("MouseRollover"), mMouseRollover);
  CFContainer<CFArrayRef> applications(mIncludedApplications.CreateCFArray());
  outDictionary->SetValue(CFSTR("IncludedApplications"), applications.Get());
}

void AProgramSwitcher::LoadFromDictionary(CFDictionaryRef inDictionary) {
  mSortOrder = inDictionary->Get(CFSTR("SortOrder"), kSortOrderNames, ByUse);
  mWindowType = inDictionary->Get(CFSTR("WindowType"), kWindowTypeNames, IconGrid);
  mColor = ReadSwitcherColor(inDictionary, kDefaultAlphaPercent);
  SInt16 iconSize = 0;
  if (!inDictionary->Get(CFSTR("IconSize"), iconSize)) iconSize = kDefaultIconSize;
  SetIconSize(iconSize);
  inDictionary->Get(CFSTR("SwitcherUnderMouse"), mSwitcherUnderMouse, false);
  inDictionary->Get(CFSTR("HideOthers"), mHideOthers, false);
  inDictionary->Get(CFSTR("MouseRollover"), mMouseRollover, true);
  mIncludedApplications.RemoveAll();
  CFTypeRef applications = inDictionary->GetValue(CFSTR("IncludedApplications"));
  if (applications && CFGetTypeID(applications) == CFArrayGetTypeID())
    mIncludedApplications.SetFromCFArray(static_cast<CFArrayRef>(applications));
}

HBaseAction* AProgramSwitcher::Clone() const { return new AProgramSwitcher(*this); }

HBaseAction* AProgramSwitcher::CreateNew() const { return new AProgramSwitcher(); }

float AProgramSwitcher::Execute(UInt32*, UInt32* ioModifiers) {
  UInt32 none = 0;
  return Show(ioModifiers ? ioModifiers : &none);
}

float AProgramSwitcher::DoAction() {
  UInt32 none = 0;
  return Show(&none);
}

float AProgramSwitcher::Show(UInt32* ioModifiers) {
  return PresentProgramSwitcher(mUniqueID.Get(), this, ioModifiers) ? kSecondsSavedOpening : kSecondsSavedAdvancing;
}

void AProgramSwitcher::SetIconSize(SInt16 inSize) {
  XConsoleAssertIn("Actions/AProgramSwitcher", ( inSize >= 16 ) && ( inSize <= 128 ));
  if ((inSize >= 16) && (inSize <= 128)) mIconSize = inSize;
}
