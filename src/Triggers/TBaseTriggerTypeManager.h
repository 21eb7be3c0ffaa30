// The manager of one kind of trigger: it holds every trigger of its kind that belongs to a
// macro, registered or not, by serial number, and watches the system for the registered ones.
// It never deletes a trigger; the macro's trigger list does.
#pragma once

#include "CoreFoundation/CFBase.h"
#include "Triggers/TTriggerTypes.h"
#include "XCAF/XSerialMap.h"

class TBaseTrigger;

class TBaseTriggerTypeManager {
 public:
  TBaseTriggerTypeManager();
  TBaseTriggerTypeManager(const TBaseTriggerTypeManager&) = delete;
  TBaseTriggerTypeManager& operator=(const TBaseTriggerTypeManager&) = delete;
  virtual ~TBaseTriggerTypeManager();

  virtual TriggerType GetTriggerType() const = 0;
  // Files the trigger under its serial number; a serial already filed keeps its first trigger.
  virtual void AddTrigger(TBaseTrigger* inTrigger);
  virtual void RemoveTrigger(TBaseTrigger* inTrigger);
  // The trigger when it is of this manager's kind, else NULL.
  virtual TBaseTrigger* CastTrigger(TBaseTrigger* inTrigger) const;
  virtual const TBaseTrigger* CastTrigger(const TBaseTrigger* inTrigger) const;
  virtual void UnregisterAllTriggers();
  virtual void SuspendHotKeys() {}
  virtual void ResumeHotKeys() {}
  // Start and stop watching the system for a trigger.
  virtual void RegisterTrigger(TBaseTrigger* inTrigger) = 0;
  virtual void UnregisterTrigger(TBaseTrigger* inTrigger) = 0;

  TBaseTrigger* GetTrigger(UInt32 inSerial) const;
  // In ascending serial order.
  void ForEachTrigger(void (*inFunction)(const UInt32& inSerial, TBaseTrigger* const& inTrigger, void* inContext),
                      void* inContext) const;

 private:
  XSerialMap<UInt32, TBaseTrigger*> mTriggers;
};
