// The application trigger: runs its macro when an application launches, quits, comes to the
// front or leaves it, or over and over while it is in front or running. Its manager hears the
// running-applications list's events.
#pragma once

#include "Triggers/TBaseTrigger.h"
#include "Triggers/TTriggerFactory.h"
#include "XCAF/XApplicationIdentifier.h"

class TApplicationTrigger : public TBaseTrigger {
 public:
  enum FireType : SInt32 { Launch = 0, Activate = 1, Deactivate = 2, Quit = 3, WhileActive = 4, WhileRunning = 5 };
  static constexpr SInt32 kDefaultRepeatTime = 60;

  explicit TApplicationTrigger(const TTriggerFactory& inFactory);
  TApplicationTrigger(const TApplicationTrigger& inOther);
  ~TApplicationTrigger() override;

  void SaveToDictionary(CFMutableDictionaryRef outDictionary) const override;
  // Throws XException "app" (-123) without an application.
  void LoadFromDictionary(CFDictionaryRef inDictionary) override;
  double GetRepeatThreshold() const override { return GetRepeatInterval(); }
  double GetRepeatInterval() const override { return mRepeatTime; }
  // A repeating kind notes when it ran its macro, by the macro's UID.
  void ExecuteMacro() override;
  int Compare(const TBaseTrigger* inOther) const override;
  TBaseTrigger* Clone() const override { return new TApplicationTrigger(*this); }
  TriggerType GetTriggerType() const override { return kTrigger_Application; }
  CFStringRef GetTitle() const override;
  CFStringRef GetDescription() const override;
  CFStringRef GetShortDescription() const override;

  const XApplicationIdentifier& GetApplication() const { return mApplication; }
  void SetApplication(const XApplicationIdentifier& inApplication) { mApplication = inApplication; }
  FireType GetFireType() const { return mFireType; }
  void SetFireType(FireType inFireType) { mFireType = inFireType; }
  SInt32 GetRepeatTime() const { return mRepeatTime; }
  void SetRepeatTime(SInt32 inSeconds) { mRepeatTime = inSeconds; }
  bool IsRepeatingFireType() const { return mFireType == WhileActive || mFireType == WhileRunning; }

  // The event time at which a repeating application trigger last ran the macro of that UID,
  // or -1.0. Kept for the whole process, across reloads of the macros.
  static double LastRunOfMacro(CFStringRef inMacroUID);

 private:
  XApplicationIdentifier mApplication;
  FireType mFireType;
  SInt32 mRepeatTime;
};

class TApplicationTriggerFactory : public TTriggerFactory {
 public:
  TApplicationTriggerFactory();
  TBaseTrigger* CreateTrigger() const override { return new TApplicationTrigger(*this); }
  TBaseTriggerTypeManager* CreateManager() const override;
};
