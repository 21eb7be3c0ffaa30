// A trigger of a kind whose own class is not built yet: it keeps its dictionary as it came,
// so that reading and writing it back loses nothing, and its manager watches for nothing.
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

class TStoredTriggerFactory : public TTriggerFactory {
 public:
  TStoredTriggerFactory(TriggerType inType, XIconSignature inIcon) : TTriggerFactory(inIcon), mType(inType) {}
  TBaseTrigger* CreateTrigger() const override;
  TBaseTriggerTypeManager* CreateManager() const override;

 private:
  TriggerType mType;
};
