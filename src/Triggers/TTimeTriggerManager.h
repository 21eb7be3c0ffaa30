// The manager of the time triggers: every registered trigger has its own one-shot timer, armed
// for its next fire and armed again after each fire, after a wake and after the wall clock is
// stepped. Login triggers fire when the engine, started at login, performs its launch actions.
#pragma once

#include <set>

#include "Triggers/TBaseTriggerTypeManager.h"
#include "XCAF/XEventLoopTimer.h"
#include "XCAF/XNotificationCenter.h"

class TTimeTrigger;

// Fires its trigger at the trigger's next fire time; armed again after every fire.
class TimeTriggerTimer : public XEventLoopTimer {
 public:
  explicit TimeTriggerTimer(TTimeTrigger* inTrigger);
  ~TimeTriggerTimer() override;
  void Fire() override;
  void Arm();
  // The wall-clock time it is armed for, or -1.0.
  double GetFireTime() const { return mFireTime; }
  const TTimeTrigger* Trigger() const { return mTrigger; }

  static const std::set<TimeTriggerTimer*>& LiveTimers();

 private:
  TTimeTrigger* mTrigger;  // not owned
  double mFireTime;
};

class TTimeTriggerManager : public TBaseTriggerTypeManager, public XNotificationCenter {
 public:
  TTimeTriggerManager();
  ~TTimeTriggerManager() override;

  TriggerType GetTriggerType() const override { return kTrigger_Time; }
  void RegisterTrigger(TBaseTrigger* inTrigger) override;
  void UnregisterTrigger(TBaseTrigger* inTrigger) override;
  // ZX_SystemPowerWake arms every timer again; ZX_PerformLaunchActions fires the registered
  // login triggers when the engine was started at login.
  void HandleNotification(CFStringRef inName, CFDictionaryRef inUserInfo) override;

  // Arms every timer again, as after a wake.
  static void RearmAllTimers();
  // The engine says at start whether the session started it at login.
  static void SetLaunchedAsLoginItem(bool inIsLoginItem);

 private:
  // Watches for steps of the wall clock while any timer lives.
  class ClockStepWatch;
  void UpdateClockStepWatch();
  ClockStepWatch* mClockStepWatch = nullptr;
};
