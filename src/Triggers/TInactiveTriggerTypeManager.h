// The manager of a kind whose system watching is not built yet: it files the kind's triggers
// like any manager, and registering one only notes in the log that nothing watches for it.
#pragma once

#include "Triggers/TBaseTriggerTypeManager.h"

class TInactiveTriggerTypeManager : public TBaseTriggerTypeManager {
 public:
  explicit TInactiveTriggerTypeManager(TriggerType inType) : mType(inType) {}
  TriggerType GetTriggerType() const override { return mType; }
  void RegisterTrigger(TBaseTrigger* inTrigger) override;
  void UnregisterTrigger(TBaseTrigger*) override {}

 private:
  TriggerType mType;
};
