// The insert-text action: its text, with the tokens expanded when it runs, is typed key by key
// or pasted into the front application, or only shown in a results window.
#pragma once

#include <memory>

#include "Actions/HBaseAction.h"
#include "Actions/InsertText.h"
#include "CFMethods/CFContainer.h"

class AInsertText : public HBaseAction {
 public:
  AInsertText();
  AInsertText(const AInsertText& inOther);
  ~AInsertText() override;

  void SaveToDictionary(CFMutableDictionaryRef outDictionary) const override;
  void LoadFromDictionary(CFDictionaryRef inDictionary) override;
  HBaseAction* Clone() const override { return new AInsertText(*this); }
  HBaseAction* CreateNew() const override { return new AInsertText; }
  SInt32 GetActionType() const override { return hkaInsertText; }
  // A typing action takes on a plain or shifted printable keystroke.
  HBaseAction* MergeWith(const HBaseAction* inNext) const override;
  // A summary of the text and how it goes in.
  CFStringRef GetTitle() const override;
  // The seconds of the expansion, whether the text is typed, pasted or shown.
  float DoAction() override;
  bool IsActionCompleted() override;
  // The usual 20 seconds, and for typing as long again as the text needs.
  double TimeoutSeconds() const override;

  CFStringRef GetText() const { return mText.Get(); }
  void SetText(CFStringRef inText);
  bool GetPaste() const { return mPaste; }
  void SetPaste(bool inPaste) { mPaste = inPaste; }
  bool GetJustDisplay() const { return mJustDisplay; }
  void SetJustDisplay(bool inJustDisplay) { mJustDisplay = inJustDisplay; }

 private:
  CFContainer<CFStringRef> mText;
  bool mPaste;
  bool mJustDisplay;
  std::unique_ptr<InsertText> mInserter;
  CFIndex mExpandedLength;
};
