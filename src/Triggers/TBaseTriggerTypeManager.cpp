#include "Triggers/TBaseTriggerTypeManager.h"

#include <vector>

#include "Triggers/TBaseTrigger.h"
#include "CFMethods/XAssert.h"

TBaseTriggerTypeManager::TBaseTriggerTypeManager() : mTriggers(false) {}

TBaseTriggerTypeManager::~TBaseTriggerTypeManager() = default;

void TBaseTriggerTypeManager::AddTrigger(TBaseTrigger* inTrigger) {
  XAssert( inTrigger->GetTriggerType() == GetTriggerType() );
  if (inTrigger->GetTriggerType() != GetTriggerType()) return;
  mTriggers.Add(inTrigger->GetSerialNumber(), inTrigger);
}

void TBaseTriggerTypeManager::RemoveTrigger(TBaseTrigger* inTrigger) { mTriggers.mMap.erase(inTrigger->GetSerialNumber()); }

TBaseTrigger* TBaseTriggerTypeManager::CastTrigger(TBaseTrigger* inTrigger) const {
  return inTrigger && inTrigger->GetTriggerType() == GetTriggerType() ? inTrigger : NULL;
}

const TBaseTrigger* TBaseTriggerTypeManager::CastTrigger(const TBaseTrigger* inTrigger) const {
  return inTrigger && inTrigger->GetTriggerType() == GetTriggerType() ? inTrigger : NULL;
}

void TBaseTriggerTypeManager::UnregisterAllTriggers() {
  // A copy, in case unregistering one trigger changes what the manager holds.
  std::vector<TBaseTrigger*> triggers;
  mTriggers.GetValues(triggers);
  for (TBaseTrigger* trigger : triggers) trigger->Unregister();
}

TBaseTrigger* TBaseTriggerTypeManager::GetTrigger(UInt32 inSerial) const {
  TBaseTrigger* trigger = NULL;
  return mTriggers.Get(inSerial, &trigger) ? trigger : NULL;
}

void TBaseTriggerTypeManager::ForEachTrigger(void (*inFunction)(const UInt32&, TBaseTrigger* const&, void*),
                                             void* inContext) const {
  mTriggers.ForEach(inFunction, inContext);
}
