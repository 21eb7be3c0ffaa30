#include "Actions/HBaseAction.h"

#include "CFMethods/CFContainer.h"
#include "CFMethods/CFFunctions.h"
#include "CFMethods/XAssert.h"
#include "XCAF/XException.h"

namespace {

CFStringRef Autoreleased(CFStringRef inString) { return static_cast<CFStringRef>(AutoreleaseCFObject(inString)); }

bool Contains(CFStringRef inText, CFStringRef inPart) {
  return inText && CFStringFind(inText, inPart, kCFCompareCaseInsensitive | kCFCompareDiacriticInsensitive).location !=
                       kCFNotFound;
}

}  // namespace

HBaseAction::HBaseAction() : mIsActive(true), mIsDisclosed(false) {}

HBaseAction::HBaseAction(const HBaseAction& inOther) : mIsActive(inOther.mIsActive), mIsDisclosed(inOther.mIsDisclosed) {}

HBaseAction::~HBaseAction() = default;

bool HBaseAction::IsSameType(const HBaseAction* inOther) const { return GetActionType() == inOther->GetActionType(); }

XIcon HBaseAction::GetIcon() const { return GetIconForActionType(GetActionType()); }

XIcon HBaseAction::GetListIcon() const { return IsActive() ? GetDisplayIcon() : XIcon::DimmedCopy(GetDisplayIcon()); }

HBaseAction* HBaseAction::MergeWith(const HBaseAction*) const { return NULL; }

CFStringRef HBaseAction::GetTitle() const { return GetTypeTitle(); }

CFStringRef HBaseAction::GetTypeTitle() const { return GetTitleForActionType(GetActionType()); }

CFStringRef HBaseAction::GetTitleOfTypeNS(SInt32 inType) const { return Autoreleased(GetTitleForActionType(inType)); }

CFStringRef HBaseAction::GetTitleNS() const { return Autoreleased(GetTitle()); }

CFStringRef HBaseAction::GetTypeTitleNS() const { return Autoreleased(GetTypeTitle()); }

CFStringRef HBaseAction::GetSubtypeTitleNS() const { return Autoreleased(GetTypeTitle()); }

float HBaseAction::Execute(UInt32*, UInt32*) { return DoAction(); }

bool HBaseAction::MatchesSearch(CFStringRef inText) const {
  if (!inText || CFStringGetLength(inText) == 0) return true;
  return Contains(GetTitleNS(), inText) || Contains(GetTypeTitleNS(), inText);
}

CFMutableDictionaryRef HBaseAction::CreateDictionary() const {
  CFMutableDictionaryRef dictionary = CreateMutableDictionary(0);
  dictionary->SetValue(CFSTR("IsActive"), mIsActive);
  dictionary->SetValue(CFSTR("IsDisclosed"), mIsDisclosed);
  dictionary->SetValue(CFSTR("MacroActionType"), GetActionTypeName(GetActionType()));
  SaveToDictionary(dictionary);
  return dictionary;
}

HBaseAction* HBaseAction::CreateFromDictionary(CFDictionaryRef actionDictionary) {
  XThrowIfNot(actionDictionary && actionDictionary->IsCorrectTypeID());
  const SInt32 actionType = actionDictionary->Get(CFSTR("MacroActionType"), gActionTypeNames, hkaNone);
  XThrowIfNot(actionType != hkaNone);

  HBaseAction* action = CreateActionOfType(actionType);
  try {
    actionDictionary->Get(CFSTR("IsActive"), action->mIsActive, action->mIsActive);
    actionDictionary->Get(CFSTR("IsDisclosed"), action->mIsDisclosed, action->mIsDisclosed);
    action->LoadFromDictionary(actionDictionary);
  } catch (...) {
    delete action;
    throw;
  }
  return action;
}

CFStringRef HBaseAction::GetTitleForActionType(SInt32 inType) {
  if (inType < 0 || inType >= kActionTypeCount || !gActionTypeTitleKeys[inType]) {
    XAssert( false );
    return CopyLocalizedString(CFSTR("Unknown Action"));
  }
  return CopyLocalizedString(gActionTypeTitleKeys[inType]);
}
