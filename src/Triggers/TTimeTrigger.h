// The time trigger: runs its macro at login, at a time of day on chosen days, or every so many
// seconds within a window of hours on chosen days. Times are wall-clock times in the local zone.
#pragma once

#include "Triggers/TBaseTrigger.h"
#include "Triggers/TTriggerFactory.h"

class TimeTriggerTimer;

class TTimeTrigger : public TBaseTrigger {
 public:
  enum ExecuteType : SInt32 { Login = 0, Time = 1, While = 2 };
  // Monday is bit 0, Sunday bit 6.
  static constexpr UInt16 kEveryDay = 127;
  static constexpr UInt16 kWeekends = 96;

  TTimeTrigger(const TTriggerFactory& inFactory, ExecuteType inExecuteType);
  // The copy has no timer.
  TTimeTrigger(const TTimeTrigger& inOther);
  ~TTimeTrigger() override;

  void SaveToDictionary(CFMutableDictionaryRef outDictionary) const override;
  // Throws XException (-123) without one of the three execute types.
  void LoadFromDictionary(CFDictionaryRef inDictionary) override;
  int Compare(const TBaseTrigger* inOther) const override;
  TBaseTrigger* Clone() const override { return new TTimeTrigger(*this); }
  TriggerType GetTriggerType() const override { return kTrigger_Time; }
  CFStringRef GetTitle() const override;
  CFStringRef GetDescription() const override;
  CFStringRef GetShortDescription() const override;

  // Seconds from now (the run loop's wall clock) to the next fire, or -1.0 for none.
  double GetSecondsUntilNextFire() const;
  // The absolute time of the next fire after inNow, or -1.0 for none; always later than inNow.
  double GetNextFireTime(CFAbsoluteTime inNow) const;

  ExecuteType GetExecuteType() const { return mExecuteType; }
  void SetExecuteType(ExecuteType inType) { mExecuteType = inType; }
  SInt8 GetHour() const { return mHour; }
  SInt8 GetMinutes() const { return mMinutes; }
  SInt8 GetFinishHour() const { return mFinishHour; }
  SInt8 GetFinishMinutes() const { return mFinishMinutes; }
  void SetTime(SInt8 inHour, SInt8 inMinutes) { mHour = inHour, mMinutes = inMinutes; }
  void SetFinishTime(SInt8 inHour, SInt8 inMinutes) { mFinishHour = inHour, mFinishMinutes = inMinutes; }
  SInt32 GetRepeatTime() const { return mRepeatTime; }
  void SetRepeatTime(SInt32 inSeconds) { mRepeatTime = inSeconds; }
  UInt16 GetWhichDays() const { return mWhichDays; }
  void SetWhichDays(UInt16 inDays) { mWhichDays = inDays & kEveryDay; }
  TimeTriggerTimer* GetTimeTriggerRef() const { return mTimer; }
  void SetTimeTriggerRef(TimeTriggerTimer* inTimer) { mTimer = inTimer; }

 private:
  ExecuteType mExecuteType;
  SInt8 mHour;
  SInt8 mMinutes;
  SInt8 mFinishHour;
  SInt8 mFinishMinutes;
  SInt32 mRepeatTime;
  UInt16 mWhichDays;
  TimeTriggerTimer* mTimer;
};

class TTimeTriggerFactory : public TTriggerFactory {
 public:
  TTimeTriggerFactory();
  // A trigger of execute type Time.
  TBaseTrigger* CreateTrigger() const override;
  TBaseTriggerTypeManager* CreateManager() const override;
  // A trigger of execute type Login, owned by the caller.
  static TTimeTrigger* CreateLoginTrigger();
};
