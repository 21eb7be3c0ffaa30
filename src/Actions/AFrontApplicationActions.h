// Actions on the front application and its neighbours in the activation order: bring all its
// windows forward, switch to the application active before it, or to the next one by name.
#pragma once

#include "Actions/HBaseAction.h"
#include "Carbon/Processes.h"

class ABringWindowsForward : public HBaseAction {
 public:
  void SaveToDictionary(CFMutableDictionaryRef) const override {}
  void LoadFromDictionary(CFDictionaryRef) override {}
  HBaseAction* Clone() const override { return new ABringWindowsForward(*this); }
  HBaseAction* CreateNew() const override { return new ABringWindowsForward; }
  SInt32 GetActionType() const override { return hkaBringWindowsForward; }
  float DoAction() override;
};

class ALastApplication : public HBaseAction {
 public:
  ALastApplication() = default;
  ALastApplication(const ALastApplication& inOther) : HBaseAction(inOther) {}
  void SaveToDictionary(CFMutableDictionaryRef) const override {}
  void LoadFromDictionary(CFDictionaryRef) override {}
  HBaseAction* Clone() const override { return new ALastApplication(*this); }
  HBaseAction* CreateNew() const override { return new ALastApplication; }
  SInt32 GetActionType() const override { return hkaSwitchToLastApplication; }
  float DoAction() override;
  // When the application it brought forward is in front; at once when there was none to bring.
  bool IsActionCompleted() override;

 private:
  ProcessSerialNumber mLastAppPSN = {0, kNoProcess};
};

class ANextApplication : public HBaseAction {
 public:
  ANextApplication() = default;
  ANextApplication(const ANextApplication& inOther) : HBaseAction(inOther) {}
  void SaveToDictionary(CFMutableDictionaryRef) const override {}
  void LoadFromDictionary(CFDictionaryRef) override {}
  HBaseAction* Clone() const override { return new ANextApplication(*this); }
  HBaseAction* CreateNew() const override { return new ANextApplication; }
  SInt32 GetActionType() const override { return hkaSwitchToNextApplication; }
  float DoAction() override;
  // When the application it activated is in front; at once when it activated none.
  bool IsActionCompleted() override;

 private:
  ProcessSerialNumber mActivatedPSN = {0, kNoProcess};
};
