// The cancel action: stops every running macro, its own at the end of its tick.
#pragma once

#include "Actions/HBaseAction.h"

class ACancel : public HBaseAction {
 public:
  ACancel() = default;
  ACancel(const ACancel&) = default;

  void SaveToDictionary(CFMutableDictionaryRef) const override {}
  void LoadFromDictionary(CFDictionaryRef) override {}
  HBaseAction* Clone() const override { return new ACancel(*this); }
  HBaseAction* CreateNew() const override { return new ACancel; }
  SInt32 GetActionType() const override { return hkaCancel; }
  // Tells the user, then cancels every run.
  float DoAction() override;
  bool ShouldStopMacro() override { return true; }
};
