// An action of a type whose own class is not built yet. It keeps its dictionary as it came,
// so that lists holding it read and write back without loss, and it fails with a clear
// message when a macro runs it.
#pragma once

#include "Actions/HBaseAction.h"
#include "MFramework/MStoredForm.h"

class HStoredAction : public HBaseAction {
 public:
  explicit HStoredAction(SInt32 inType);
  HStoredAction(const HStoredAction& inOther);

  void SaveToDictionary(CFMutableDictionaryRef outDictionary) const override;
  void LoadFromDictionary(CFDictionaryRef inDictionary) override;
  HBaseAction* Clone() const override;
  HBaseAction* CreateNew() const override;
  SInt32 GetActionType() const override { return mType; }
  // Throws XException: this version cannot perform the action.
  float DoAction() override;

 private:
  SInt32 mType;
  MStoredForm mStored;
};
