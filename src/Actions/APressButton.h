// The press-button action: presses the push, radio, check or toggle button of a given title in
// the front window of the front application, through the accessibility elements. A failure is
// logged and, with stop on failure, announced and ends the macro.
//
// Dictionary form: "ButtonName" (string, required; "|"-separated alternatives, a trailing
// ellipsis may be left out) and "StopOnFailure" (boolean, true when missing).
#pragma once

#include "Actions/HBaseAction.h"
#include "CFMethods/CFContainer.h"

class APressButton : public HBaseAction {
 public:
  APressButton();
  // Shares the name; the failed flag is not copied.
  APressButton(const APressButton& inOther);

  void SaveToDictionary(CFMutableDictionaryRef outDictionary) const override;
  // XException (code -123) when "ButtonName" is missing or no string.
  void LoadFromDictionary(CFDictionaryRef inDictionary) override;
  HBaseAction* Clone() const override { return new APressButton(*this); }
  HBaseAction* CreateNew() const override { return new APressButton; }
  SInt32 GetActionType() const override { return hkaPressButton; }
  CFStringRef GetTitle() const override;
  // 5.0 seconds when a button was pressed, else 0.
  float DoAction() override;
  // Whether the last DoAction failed with stop on failure on.
  bool ShouldStopMacro() override { return mFailed; }

  CFStringRef GetButtonName() const { return mButtonName.Get(); }
  void SetButtonName(CFStringRef inName);
  bool GetStopOnFailure() const { return mStopOnFailure; }
  void SetStopOnFailure(bool inStop) { mStopOnFailure = inStop; }

 private:
  CFContainer<CFStringRef> mButtonName;
  bool mStopOnFailure = true;
  bool mFailed = false;
};
