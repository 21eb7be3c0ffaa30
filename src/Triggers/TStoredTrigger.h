// A trigger of any kind that keeps its dictionary as it came, so that reading and writing it
// back loses nothing, and does nothing of its kind's own: the base for triggers that only
// record what happens to them.
#pragma once

#include "MFramework/MStoredForm.h"
#include "Triggers/TBaseTrigger.h"
#include "Triggers/TTriggerFactory.h"

class TStoredTrigger : public TBaseTrigger {
 public:
  TStoredTrigger(const TTriggerFactory& inFactory, TriggerType inType);
  TStoredTrigger(const TStoredTrigger& inOther);
  ~TStoredTrigger() override;

  void SaveToDictionary(CFMutableDictionaryRef outDictionary) const override;
  void LoadFromDictionary(CFDictionaryRef inDictionary) override;
  int Compare(const TBaseTrigger* inOther) const override;
  TBaseTrigger* Clone() const override;
  TriggerType GetTriggerType() const override { return mType; }
  CFStringRef GetTitle() const override;
  CFStringRef GetDescription() const override;

 private:
  TriggerType mType;
  MStoredForm mStored;
};
