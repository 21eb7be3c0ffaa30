#include "Triggers/TApplicationTriggerManager.h"

#include <set>
#include <vector>

#include "CFMethods/CFContainer.h"
#include "Carbon/EventLoopTimers.h"
#include "Triggers/TApplicationTrigger.h"
#include "CFMethods/XAssert.h"
#include "XCAF/XErrorHandler.h"

namespace {

TApplicationTrigger* ApplicationTriggerOf(TBaseTrigger* inTrigger) {
  return dynamic_cast<TApplicationTrigger*>(inTrigger);
}

bool IsFrontApplication(const XApplicationIdentifier& inApplication) {
  const ProcessSerialNumber front = XRunningApplicationsList::GetFrontProcess();
  if (front.highLongOfPSN == 0 && front.lowLongOfPSN == 0) return false;
  return inApplication.IsApplicationOfProcess(front);
}

// The process's application while it runs; one that has ended is known from the list.
void MakeApplication(const ProcessSerialNumber& inPSN, XApplicationIdentifier& outApplication) {
  if (inPSN.highLongOfPSN == 0 && inPSN.lowLongOfPSN == 0) return;
  if (XRunningApplicationsList::IsProcessRunning(inPSN)) outApplication = XApplicationIdentifier(inPSN);
  if (!outApplication.IsInitialized())
    XRunningApplicationsList::MakeApplicationIdentifier(XRunningApplicationsList::kTakeListed, inPSN, outApplication);
}

}  // namespace

// A copy of the serials, each looked up again before its turn: firing one trigger may
// unregister or delete another.
template <typename Function>
void TApplicationTriggerManager::ForEachRegisteredOf(const XApplicationIdentifier& inApplication, Function inFunction) {
  auto found = mRegistered.find(inApplication);
  if (found == mRegistered.end()) return;
  const std::set<unsigned int> serials = found->second.mSet;
  for (unsigned int serial : serials) {
    auto now = mRegistered.find(inApplication);
    if (now == mRegistered.end() || !now->second.ContainsValue(serial)) continue;
    if (TApplicationTrigger* trigger = ApplicationTriggerOf(GetTrigger(serial))) inFunction(trigger);
  }
}

void TApplicationTriggerManager::RegisterTrigger(TBaseTrigger* inTrigger) {
  TApplicationTrigger* trigger = ApplicationTriggerOf(inTrigger);
  if (!trigger) return;
  XSerialSet<unsigned int>& serials = mRegistered[trigger->GetApplication()];
  XAssert( !serials.ContainsValue( trigger->GetSerialNumber() ) );
  serials.AddValue(trigger->GetSerialNumber());
  XApplicationIdentifier application(trigger->GetApplication());
  if (trigger->GetFireType() == TApplicationTrigger::WhileActive && IsFrontApplication(application))
    DoTriggerEngageRepeating(trigger);
  else if (trigger->GetFireType() == TApplicationTrigger::WhileRunning && application.IsRunning())
    DoTriggerEngageRepeating(trigger);
}

void TApplicationTriggerManager::UnregisterTrigger(TBaseTrigger* inTrigger) {
  TApplicationTrigger* trigger = ApplicationTriggerOf(inTrigger);
  if (!trigger) return;
  auto found = mRegistered.find(trigger->GetApplication());
  if (found == mRegistered.end()) return;
  found->second.RemoveValue(trigger->GetSerialNumber());
  // No empty entries: an application's identity can change while it is not watched (it moves,
  // or is reinstalled), and the map keeps only what it orders now.
  if (found->second.mSet.empty()) mRegistered.erase(found);
}

bool TApplicationTriggerManager::GetTriggersForApp(const XApplicationIdentifier& inApplication,
                                                   std::vector<TApplicationTrigger*>& outTriggers) const {
  outTriggers.clear();
  auto found = mRegistered.find(inApplication);
  if (found == mRegistered.end()) return false;
  for (unsigned int serial : found->second.mSet)
    if (TApplicationTrigger* trigger = ApplicationTriggerOf(GetTrigger(serial))) outTriggers.push_back(trigger);
  return !outTriggers.empty();
}

void TApplicationTriggerManager::DoTriggerEngageRepeating(TApplicationTrigger* inTrigger) {
  CFCS uid(inTrigger->CopyMacroUID());
  const double last = TApplicationTrigger::LastRunOfMacro(uid.Get());
  const double repeat = inTrigger->GetRepeatTime();
  const double now = GetCurrentEventTime();
  if (last == -1.0 || last + repeat < now) {
    inTrigger->Engage(true, repeat, repeat, kNoRepeatTimeLimit);
    return;
  }
  XLog("ApplicationTrigger", CFSTR("DoTriggerEngageRepeating engaged, but not repeating until %3.5f"),
       last + repeat - now);
  inTrigger->Engage(false, last + repeat - now, repeat, kNoRepeatTimeLimit);
}

void TApplicationTriggerManager::HandleAppLaunched(const ProcessSerialNumber& inPSN, const FSRef& inBundle, bool) {
  XLog("ApplicationTrigger", CFSTR("TApplicationTriggerManager::HandleAppLaunched %u.%u"),
       static_cast<unsigned>(inPSN.highLongOfPSN), static_cast<unsigned>(inPSN.lowLongOfPSN));
  // Naming the application asks Launch Services; with nothing watched there is nothing to ask.
  if (mRegistered.empty()) return;
  ForEachRegisteredOf(XApplicationIdentifier(inBundle), [this](TApplicationTrigger* trigger) {
    if (trigger->GetFireType() == TApplicationTrigger::Launch)
      trigger->Fire();
    else if (trigger->GetFireType() == TApplicationTrigger::WhileRunning)
      DoTriggerEngageRepeating(trigger);
  });
}

void TApplicationTriggerManager::HandleAppQuit(const ProcessSerialNumber& inPSN, const FSRef& inBundle, bool) {
  XLog("ApplicationTrigger", CFSTR("TApplicationTriggerManager::HandleAppQuit %u.%u"),
       static_cast<unsigned>(inPSN.highLongOfPSN), static_cast<unsigned>(inPSN.lowLongOfPSN));
  if (mRegistered.empty()) return;
  XApplicationIdentifier application(inBundle);
  CFURLRef url = application.GetURL();
  XLog("ApplicationTrigger", CFSTR("TApplicationTriggerManager::HandleAppQuit ref %@"), url ? static_cast<CFTypeRef>(url) : CFSTR("-"));
  ForEachRegisteredOf(application, [](TApplicationTrigger* trigger) {
    if (trigger->GetFireType() == TApplicationTrigger::Quit)
      trigger->Fire();
    else if (trigger->GetFireType() == TApplicationTrigger::WhileRunning)
      trigger->Disengage();
  });
}

void TApplicationTriggerManager::HandleFrontAppChanged(const ProcessSerialNumber& inNewFront,
                                                       const ProcessSerialNumber& inPreviousFront) {
  XLog("ApplicationTrigger", CFSTR("TApplicationTriggerManager::HandleFrontAppChanged cur %u.%u"),
       static_cast<unsigned>(inNewFront.highLongOfPSN), static_cast<unsigned>(inNewFront.lowLongOfPSN));
  XLog("ApplicationTrigger", CFSTR("TApplicationTriggerManager::HandleFrontAppChanged old %u.%u"),
       static_cast<unsigned>(inPreviousFront.highLongOfPSN), static_cast<unsigned>(inPreviousFront.lowLongOfPSN));
  if (mRegistered.empty()) return;
  XApplicationIdentifier previous;
  MakeApplication(inPreviousFront, previous);
  if (previous.IsInitialized())
    ForEachRegisteredOf(previous, [](TApplicationTrigger* trigger) {
      if (trigger->GetFireType() == TApplicationTrigger::Deactivate)
        trigger->Fire();
      else if (trigger->GetFireType() == TApplicationTrigger::WhileActive)
        trigger->Disengage();
    });
  XApplicationIdentifier current;
  MakeApplication(inNewFront, current);
  if (current.IsInitialized())
    ForEachRegisteredOf(current, [this](TApplicationTrigger* trigger) {
      if (trigger->GetFireType() == TApplicationTrigger::Activate)
        trigger->Fire();
      else if (trigger->GetFireType() == TApplicationTrigger::WhileActive)
        DoTriggerEngageRepeating(trigger);
    });
}
