// The pause action: the macro waits some seconds before its next action. The wait is measured
// on the event time, which the execution manager's ticks read too.
#pragma once

#include "Actions/HBaseAction.h"

class APause : public HBaseAction {
 public:
  static constexpr double kDefaultSeconds = 1.5;

  APause() : mStartTime(0), mSeconds(kDefaultSeconds) {}
  APause(const APause& inOther) : HBaseAction(inOther), mStartTime(0), mSeconds(inOther.mSeconds) {}

  void SaveToDictionary(CFMutableDictionaryRef outDictionary) const override;
  // Seconds that are missing, not a number, or not finite are the default.
  void LoadFromDictionary(CFDictionaryRef inDictionary) override;
  HBaseAction* Clone() const override { return new APause(*this); }
  HBaseAction* CreateNew() const override { return new APause; }
  SInt32 GetActionType() const override { return hkaPause; }
  // Names the length of the pause.
  CFStringRef GetTitle() const override;
  // Starts the wait; saves the user no time.
  float DoAction() override;
  // From the first poll at or after the start plus the seconds.
  bool IsActionCompleted() override;
  double TimeoutSeconds() const override { return mSeconds + 5.0; }

  double GetSeconds() const { return mSeconds; }
  void SetSeconds(double inSeconds) { mSeconds = inSeconds; }

 private:
  double mStartTime;
  double mSeconds;
};
