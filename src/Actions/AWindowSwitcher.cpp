#include "Actions/AWindowSwitcher.h"

#include "Actions/ASwitcherColor.h"
#include "Actions/ASwitcherPresenters.h"
#include "CoreFoundation/CFUUID.h"

namespace {

constexpr SInt16 kDefaultAlphaPercent = 70;

constexpr float kSecondsSavedOpening = 5.0f;
constexpr float kSecondsSavedAdvancing = 0.5f;

}  // namespace

AWindowSwitcher::AWindowSwitcher()
    : mUniqueID(CFUUIDCreate(kCFAllocatorDefault)),
      mColor(MakeDefaultSwitcherColor(kDefaultAlphaPercent)),
      mSwitcherUnderMouse(false),
      mMouseRollover(true),
      mSortAlphabetically(false) {}

AWindowSwitcher::AWindowSwitcher(const AWindowSwitcher& inOther)
    : HBaseAction(inOther),
      mUniqueID(inOther.mUniqueID),
      mColor(inOther.mColor),
      mSwitcherUnderMouse(inOther.mSwitcherUnderMouse),
      mMouseRollover(inOther.mMouseRollover),
      mSortAlphabetically(inOther.mSortAlphabetically) {}

AWindowSwitcher::~AWindowSwitcher() = default;

void AWindowSwitcher::SaveToDictionary(CFMutableDictionaryRef outDictionary) const {
  WriteSwitcherColor(outDictionary, mColor);
  outDictionary->SetValue(CFSTR("SwitcherUnderMouse"), mSwitcherUnderMouse);
  outDictionary->SetValue(CFSTR("MouseRollover"), mMouseRollover);
  outDictionary->SetValue(CFSTR("SortAlphabetically"), mSortAlphabetically);
}

void AWindowSwitcher::LoadFromDictionary(CFDictionaryRef inDictionary) {
  mColor = ReadSwitcherColor(inDictionary, kDefaultAlphaPercent);
  inDictionary->Get(CFSTR("SwitcherUnderMouse"), mSwitcherUnderMouse, false);
  inDictionary->Get(CFSTR("MouseRollover"), mMouseRollover, true);
  inDictionary->Get(CFSTR("SortAlphabetically"), mSortAlphabetically, false);
}

HBaseAction* AWindowSwitcher::Clone() const { return new AWindowSwitcher(*this); }

HBaseAction* AWindowSwitcher::CreateNew() const { return new AWindowSwitcher(); }

float AWindowSwitcher::Execute(UInt32*, UInt32* ioModifiers) {
  UInt32 none = 0;
  return Show(ioModifiers ? ioModifiers : &none);
}

float AWindowSwitcher::DoAction() {
  UInt32 none = 0;
  return Show(&none);
}

float AWindowSwitcher::Show(UInt32* ioModifiers) {
  return PresentWindowSwitcher(mUniqueID.Get(), this, ioModifiers) ? kSecondsSavedOpening : kSecondsSavedAdvancing;
}
