#include "Triggers/TTriggerList.h"

#include "Triggers/TBaseTrigger.h"
#include "Triggers/TTriggerManagerDomain.h"

namespace {

const void* RetainTrigger(CFAllocatorRef, const void* inValue) { return inValue; }

void ReleaseTrigger(CFAllocatorRef, const void* inValue) {
  auto* trigger = static_cast<TBaseTrigger*>(const_cast<void*>(inValue));
  if (!trigger) return;
  TTriggerManagerDomain::RemoveTrigger(trigger);
  delete trigger;
}

CFStringRef DescribeTrigger(const void* inValue) {
  return static_cast<const TBaseTrigger*>(inValue)->GetDescription();
}

Boolean SameTrigger(const void* inA, const void* inB) {
  return static_cast<const TBaseTrigger*>(inA)->GetSerialNumber() ==
         static_cast<const TBaseTrigger*>(inB)->GetSerialNumber();
}

const CFArrayCallBacks kTriggerListCallBacks = {0, RetainTrigger, ReleaseTrigger, DescribeTrigger, SameTrigger};

}  // namespace

TTriggerList::TTriggerList() : XCFArray<TBaseTrigger*>(&kTriggerListCallBacks, kCFAllocatorDefault) {}

// Emptied here, while the list is still whole, so that a trigger's destructor never meets a
// half-destroyed list.
TTriggerList::~TTriggerList() { RemoveAllValues(); }
