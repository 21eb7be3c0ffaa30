// The common part of the comment and notification actions: a title and a text, stored under
// "Title" (optional on reading: the action keeps the title it has) and "Text" (required).
#pragma once

#include "Actions/HBaseAction.h"
#include "CFMethods/CFContainer.h"

class HTitledTextAction : public HBaseAction {
 public:
  HTitledTextAction(CFStringRef inDefaultTitleKey, CFStringRef inDefaultTextKey);
  HTitledTextAction(const HTitledTextAction& inOther);

  void SaveToDictionary(CFMutableDictionaryRef outDictionary) const override;
  // Throws XException (-123) when "Text" is missing or no string.
  void LoadFromDictionary(CFDictionaryRef inDictionary) override;
  // The localised format of TitleFormatKey with the stored title, tokens not expanded.
  CFStringRef GetTitle() const override;

  CFStringRef GetTitleText() const { return mTitle.Get(); }
  CFStringRef GetText() const { return mText.Get(); }
  void SetTitleText(CFStringRef inTitle) { mTitle.Adopt(CFStringCreateCopy(kCFAllocatorDefault, inTitle)); }
  void SetText(CFStringRef inText) { mText.Adopt(CFStringCreateCopy(kCFAllocatorDefault, inText)); }

 protected:
  virtual CFStringRef TitleFormatKey() const = 0;

  CFCS mTitle;
  CFCS mText;
};
