#include "Triggers/TTriggerManagerDomain.h"

#include "Triggers/TBaseTrigger.h"
#include "Triggers/TBaseTriggerTypeManager.h"
#include "Triggers/TTriggerFactory.h"
#include "CFMethods/XAssert.h"
#include "XCAF/XSerialMap.h"

namespace {

// Made once and kept to the very end: managers hear the running-applications list and the
// notification centre, whose own statics may be gone by the time this one would be destroyed.
XSerialMap<TriggerType, TBaseTriggerTypeManager*>& gTriggerManagers = *new XSerialMap<TriggerType, TBaseTriggerTypeManager*>(true);

}  // namespace

TBaseTriggerTypeManager* TTriggerManagerDomain::GetManager(TriggerType inType) {
  TBaseTriggerTypeManager* manager = NULL;
  if (!gTriggerManagers.Get(inType, &manager)) {
    XAssert( false );
    return NULL;
  }
  return manager;
}

void TTriggerManagerDomain::AddTrigger(TBaseTrigger* inTrigger) {
  if (TBaseTriggerTypeManager* manager = GetManager(inTrigger->GetTriggerType())) manager->AddTrigger(inTrigger);
}

void TTriggerManagerDomain::RemoveTrigger(TBaseTrigger* inTrigger) {
  if (TBaseTriggerTypeManager* manager = GetManager(inTrigger->GetTriggerType())) manager->RemoveTrigger(inTrigger);
}

void TTriggerManagerDomain::CreateManagers() {
  for (SInt32 type = kTrigger_HotKey; type <= kTrigger_HID; ++type) {
    if (gTriggerManagers.Get(static_cast<TriggerType>(type), NULL)) continue;
    if (TBaseTriggerTypeManager* manager = TTriggerFactory(static_cast<TriggerType>(type)).CreateManager())
      gTriggerManagers.Add(static_cast<TriggerType>(type), manager);
  }
}
