// The manager of the application triggers: it hears every launch, quit and change of the front
// application from the running-applications list and fires, or starts and stops repeating, the
// registered triggers of the application concerned, in ascending serial order.
#pragma once

#include <map>
#include <vector>

#include "Triggers/TBaseTriggerTypeManager.h"
#include "XCAF/XApplicationIdentifier.h"
#include "XCAF/XRunningApplicationsList.h"
#include "XCAF/XSerialSet.h"

class TApplicationTrigger;

class TApplicationTriggerManager : public TBaseTriggerTypeManager,
                                   public HandleAppLaunchQuitReceiver,
                                   public HandleFrontAppChangedReceiver {
 public:
  TriggerType GetTriggerType() const override { return kTrigger_Application; }
  // A repeating trigger whose application is already in front (or running) starts at once.
  void RegisterTrigger(TBaseTrigger* inTrigger) override;
  void UnregisterTrigger(TBaseTrigger* inTrigger) override;

  void HandleAppLaunched(const ProcessSerialNumber& inPSN, const FSRef& inBundle, bool inBackgroundOnly) override;
  void HandleAppQuit(const ProcessSerialNumber& inPSN, const FSRef& inBundle, bool inBackgroundOnly) override;
  // The previous application's triggers before the new one's.
  void HandleFrontAppChanged(const ProcessSerialNumber& inNewFront, const ProcessSerialNumber& inPreviousFront) override;

  // The registered triggers of the application, in ascending serial order; false for none.
  bool GetTriggersForApp(const XApplicationIdentifier& inApplication, std::vector<TApplicationTrigger*>& outTriggers) const;
  // Repeats the trigger's macro every repeat time with no limit, first at once, or, when a
  // trigger of the same macro ran it less than a repeat time ago, one repeat time after that run.
  virtual void DoTriggerEngageRepeating(TApplicationTrigger* inTrigger);

 private:
  template <typename Function>
  void ForEachRegisteredOf(const XApplicationIdentifier& inApplication, Function inFunction);

  std::map<XApplicationIdentifier, XSerialSet<unsigned int>> mRegistered;
};
