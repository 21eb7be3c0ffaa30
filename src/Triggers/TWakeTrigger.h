// The wake trigger: runs its macro every time the computer wakes from sleep. Its manager fires
// every registered wake trigger when the power watcher announces the wake.
#pragma once

#include "Triggers/TBaseTrigger.h"
#include "Triggers/TBaseTriggerTypeManager.h"
#include "Triggers/TTriggerFactory.h"
#include "XCAF/XSerialSet.h"

class TWakeTrigger : public TBaseTrigger {
 public:
  explicit TWakeTrigger(const TTriggerFactory& inFactory);
  TWakeTrigger(const TWakeTrigger& inOther);
  ~TWakeTrigger() override;

  void SaveToDictionary(CFMutableDictionaryRef) const override {}
  void LoadFromDictionary(CFDictionaryRef) override {}
  int Compare(const TBaseTrigger*) const override { return 0; }
  TBaseTrigger* Clone() const override { return new TWakeTrigger(*this); }
  TriggerType GetTriggerType() const override { return kTrigger_Wake; }
  CFStringRef GetTitle() const override;
  CFStringRef GetDescription() const override;
  CFStringRef GetShortDescription() const override;
};

class TWakeTriggerManager : public TBaseTriggerTypeManager {
 public:
  TriggerType GetTriggerType() const override { return kTrigger_Wake; }
  // The first registration starts listening for wakes, which then goes on for the process.
  void RegisterTrigger(TBaseTrigger* inTrigger) override;
  void UnregisterTrigger(TBaseTrigger* inTrigger) override;
  // Fires every registered wake trigger in ascending serial order.
  void FireAll();

 private:
  XSerialSet<unsigned int> mRegistered;
};

class TWakeTriggerFactory : public TTriggerFactory {
 public:
  TWakeTriggerFactory();
  TBaseTrigger* CreateTrigger() const override { return new TWakeTrigger(*this); }
  TBaseTriggerTypeManager* CreateManager() const override { return new TWakeTriggerManager(); }
};
