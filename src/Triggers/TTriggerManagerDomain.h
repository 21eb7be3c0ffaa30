// The process-wide map from trigger type to that kind's one manager; it owns the managers.
#pragma once

#include "Triggers/TTriggerTypes.h"

class TBaseTrigger;
class TBaseTriggerTypeManager;

class TTriggerManagerDomain {
 public:
  // NULL, with a logged assertion, when the type has no manager.
  static TBaseTriggerTypeManager* GetManager(TriggerType inType);
  static void AddTrigger(TBaseTrigger* inTrigger);
  static void RemoveTrigger(TBaseTrigger* inTrigger);
  // The managers of types 1 to 10, once at start-up; a type that has one already keeps it.
  static void CreateManagers();
};
