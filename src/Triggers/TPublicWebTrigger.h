// The public-web trigger: offers its macro on the engine's web interface, which lists the
// macros through the macro domain and runs them by name. Its manager only keeps which are
// registered.
#pragma once

#include "Triggers/TBaseTrigger.h"
#include "Triggers/TBaseTriggerTypeManager.h"
#include "Triggers/TTriggerFactory.h"
#include "XCAF/XSerialSet.h"

class TPublicWebTrigger : public TBaseTrigger {
 public:
  explicit TPublicWebTrigger(const TTriggerFactory& inFactory) : TBaseTrigger(inFactory) {}
  TPublicWebTrigger(const TPublicWebTrigger& inOther) : TBaseTrigger(inOther) {}
  ~TPublicWebTrigger() override { Unregister(); }

  void SaveToDictionary(CFMutableDictionaryRef) const override {}
  void LoadFromDictionary(CFDictionaryRef) override {}
  int Compare(const TBaseTrigger*) const override { return 0; }
  TBaseTrigger* Clone() const override { return new TPublicWebTrigger(*this); }
  TriggerType GetTriggerType() const override { return kTrigger_PublicWeb; }
  CFStringRef GetTitle() const override;
  CFStringRef GetDescription() const override;
  CFStringRef GetShortDescription() const override;
};

class TPublicWebTriggerManager : public TBaseTriggerTypeManager {
 public:
  TriggerType GetTriggerType() const override { return kTrigger_PublicWeb; }
  void RegisterTrigger(TBaseTrigger* inTrigger) override {
    if (CastTrigger(inTrigger)) mRegistered.AddValue(inTrigger->GetSerialNumber());
  }
  void UnregisterTrigger(TBaseTrigger* inTrigger) override { mRegistered.RemoveValue(inTrigger->GetSerialNumber()); }
  bool IsRegistered(UInt32 inSerial) const { return mRegistered.ContainsValue(inSerial); }

 private:
  XSerialSet<unsigned int> mRegistered;
};

class TPublicWebTriggerFactory : public TTriggerFactory {
 public:
  TPublicWebTriggerFactory();
  TBaseTrigger* CreateTrigger() const override { return new TPublicWebTrigger(*this); }
  TBaseTriggerTypeManager* CreateManager() const override { return new TPublicWebTriggerManager(); }
};
