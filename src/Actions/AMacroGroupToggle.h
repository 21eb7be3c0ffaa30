// The action of a macro group's toggle macro: it switches its group on or off. It lives only in
// memory, made by the group for its toggle macro, and has no stored form.
#pragma once

#include <functional>

#include "Actions/HBaseAction.h"

class AMacroGroupToggle : public HBaseAction {
 public:
  AMacroGroupToggle() : mMacroGroupSerial(0) {}
  AMacroGroupToggle(const AMacroGroupToggle& inOther)
      : HBaseAction(inOther), mMacroGroupSerial(inOther.mMacroGroupSerial) {}

  // Both throw XException: the action is never stored, and a stored one is refused.
  void SaveToDictionary(CFMutableDictionaryRef outDictionary) const override;
  void LoadFromDictionary(CFDictionaryRef inDictionary) override;
  HBaseAction* Clone() const override { return new AMacroGroupToggle(*this); }
  HBaseAction* CreateNew() const override { return new AMacroGroupToggle; }
  SInt32 GetActionType() const override { return hkaMacroGroupToggle; }
  // Toggles the group with the serial number; a group that is gone is left alone.
  float DoAction() override;

  void SetMacroGroupSerial(UInt32 inSerial) { mMacroGroupSerial = inSerial; }
  UInt32 GetMacroGroupSerial() const { return mMacroGroupSerial; }

  // The macro groups live above this module: the macro domain makes the toggling of a group
  // by its serial number known here while it exists. Until then the action does nothing.
  typedef std::function<void(UInt32 inMacroGroupSerial)> GroupToggler;
  static void SetGroupToggler(GroupToggler inToggler);

 private:
  UInt32 mMacroGroupSerial;
};
