#include "Actions/HSwitcherApplicationOperations.h"

namespace {
HSwitcherApplicationOperations* gOperations = NULL;
}  // namespace

void SetSwitcherApplicationOperations(HSwitcherApplicationOperations* inOperations) { gOperations = inOperations; }

HSwitcherApplicationOperations* GetSwitcherApplicationOperations() { return gOperations; }
