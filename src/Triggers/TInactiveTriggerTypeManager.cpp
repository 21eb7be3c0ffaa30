#include "Triggers/TInactiveTriggerTypeManager.h"

#include "Triggers/TBaseTrigger.h"
#include "XCAF/XErrorHandler.h"

void TInactiveTriggerTypeManager::RegisterTrigger(TBaseTrigger* inTrigger) {
  XLog("Triggers", CFSTR("No watcher for %@ triggers in this version; trigger %u stays silent"),
       GetTriggerTypeName(mType), static_cast<unsigned>(inTrigger->GetSerialNumber()));
}
