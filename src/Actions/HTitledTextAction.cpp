#include "Actions/HTitledTextAction.h"

#include "CFMethods/CFFunctions.h"
#include "XCAF/XException.h"

HTitledTextAction::HTitledTextAction(CFStringRef inDefaultTitleKey, CFStringRef inDefaultTextKey)
    : mTitle(CopyLocalizedString(inDefaultTitleKey)), mText(CopyLocalizedString(inDefaultTextKey)) {}

HTitledTextAction::HTitledTextAction(const HTitledTextAction& inOther)
    : HBaseAction(inOther), mTitle(inOther.mTitle), mText(inOther.mText) {}

void HTitledTextAction::SaveToDictionary(CFMutableDictionaryRef outDictionary) const {
  outDictionary->SetValue(CFSTR("Title"), mTitle.Get());
  outDictionary->SetValue(CFSTR("Text"), mText.Get());
}

void HTitledTextAction::LoadFromDictionary(CFDictionaryRef dictionary) {
  CFStringRef newText;
  if (!dictionary->Get(CFSTR("Text"), newText)) XThrow(CFSTR("dictionary->Get( CFSTR(\"Text\"), newText )"), kXExceptionFailedCheck);
  SetText(newText);
  CFStringRef newTitle;
  if (dictionary->Get(CFSTR("Title"), newTitle)) SetTitleText(newTitle);
}

CFStringRef HTitledTextAction::GetTitle() const {
  CFCS format(CopyLocalizedString(TitleFormatKey()));
  return CreateStringWithFormat(format.Get(), mTitle.Get());
}
