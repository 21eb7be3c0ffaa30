// The application actions that work on the program switcher's list of the running
// applications reach it here. The switcher lives above the actions and registers its
// operations at start-up; until it has, these actions find no applications to act on.
#pragma once

#include "Carbon/Processes.h"
#include "CoreFoundation/CFBase.h"

class HSwitcherApplicationOperations {
 public:
  // Activates the entry after the front application in the list of the running applications
  // by name: the first one when the front application is last or not listed. Returns the
  // process of the entry it activated, {0, 0} when the list is empty.
  virtual ProcessSerialNumber ActivateNextApplication() = 0;
  // Marks every running application of the list in order of use (without the excluded ones
  // when inUseExclusions) to quit, the front one spared when inSpareFront, and commits the
  // list. Returns how many were marked.
  virtual CFIndex QuitApplications(bool inSpareFront, bool inUseExclusions) = 0;

 protected:
  ~HSwitcherApplicationOperations() = default;
};

// NULL takes the registration back.
void SetSwitcherApplicationOperations(HSwitcherApplicationOperations* inOperations);
// NULL while none is registered.
HSwitcherApplicationOperations* GetSwitcherApplicationOperations();
