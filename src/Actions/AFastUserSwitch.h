// Switches to another user's login, named by the full name the user menus show, through the
// display manager: that user's session comes up, or the greeter asking for the password.
#pragma once

#include "Actions/HBaseAction.h"
#include "CFMethods/CFContainer.h"

class AFastUserSwitch : public HBaseAction {
 public:
  AFastUserSwitch();
  AFastUserSwitch(const AFastUserSwitch& inOther) : HBaseAction(inOther), mUserName(inOther.mUserName) {}

  void SaveToDictionary(CFMutableDictionaryRef outDictionary) const override;
  void LoadFromDictionary(CFDictionaryRef inDictionary) override;
  HBaseAction* Clone() const override { return new AFastUserSwitch(*this); }
  HBaseAction* CreateNew() const override { return new AFastUserSwitch; }
  SInt32 GetActionType() const override { return hkaFastUserSwitch; }
  CFStringRef GetTitle() const override;
  // Nothing for the current user's own name, an unknown name or a display manager that does
  // not answer, each logged; 8 seconds once asked.
  float DoAction() override;

  CFStringRef GetUserName() const { return mUserName.Get(); }
  void SetUserName(CFStringRef inName);

 private:
  CFCS mUserName;
};
