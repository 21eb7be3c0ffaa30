// The set-clipboard-to-text action: its text, with the tokens expanded when it runs, becomes the
// clipboard's plain text, or is only shown in the results window.
#pragma once

#include "Actions/HBaseAction.h"
#include "CFMethods/CFContainer.h"

class ASetClipboardToText : public HBaseAction {
 public:
  ASetClipboardToText();

  // "Text" (absent or no string: "") and "JustDisplay" (absent or no boolean: false).
  void SaveToDictionary(CFMutableDictionaryRef outDictionary) const override;
  void LoadFromDictionary(CFDictionaryRef inDictionary) override;
  HBaseAction* Clone() const override { return new ASetClipboardToText(*this); }
  HBaseAction* CreateNew() const override { return new ASetClipboardToText; }
  SInt32 GetActionType() const override { return hkaSetClipboardToText; }
  // A summary of the stored text, tokens not expanded: up to its first line break, else its
  // first 50 characters.
  CFStringRef GetTitle() const override;
  // The seconds of the expansion; none when the clipboard could not be taken.
  float DoAction() override;

  CFStringRef GetText() const { return mText.Get(); }
  void SetText(CFStringRef inText);
  bool GetJustDisplay() const { return mJustDisplay; }
  void SetJustDisplay(bool inJustDisplay) { mJustDisplay = inJustDisplay; }

 private:
  CFContainer<CFStringRef> mText;
  bool mJustDisplay;
};
