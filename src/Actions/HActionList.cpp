#include "Actions/HActionList.h"

#include "Actions/HBaseAction.h"
#include "CFMethods/CFContainer.h"
#include "XCAF/XException.h"

namespace {

const void* RetainAction(CFAllocatorRef, const void* inValue) { return inValue; }

void ReleaseAction(CFAllocatorRef, const void* inValue) {
  delete static_cast<HBaseAction*>(const_cast<void*>(inValue));
}

CFStringRef DescribeAction(const void* inValue) { return static_cast<const HBaseAction*>(inValue)->GetTitle(); }

Boolean SameAction(const void* inA, const void* inB) { return inA == inB; }

const CFArrayCallBacks kActionListCallBacks = {0, RetainAction, ReleaseAction, DescribeAction, SameAction};

}  // namespace

HActionList::HActionList() : mActions(&kActionListCallBacks, kCFAllocatorDefault) {}

HActionList::HActionList(CFArrayRef inActions) : HActionList() { Load(inActions); }

HActionList::HActionList(const HActionList& inOther) : HActionList() { CopyFrom(inOther); }

HActionList::~HActionList() { Clear(); }

HBaseAction* HActionList::Get(CFIndex inIndex) const {
  if (inIndex < 0 || inIndex >= GetCount()) return NULL;
  return static_cast<HBaseAction*>(const_cast<void*>(CFArrayGetValueAtIndex(mActions.mArray, inIndex)));
}

void HActionList::Set(CFIndex inIndex, HBaseAction* inAction) {
  if (inIndex < 0 || inIndex >= GetCount()) {
    delete inAction;
    return;
  }
  mActions.SetValueAtIndex(inIndex, inAction);
}

void HActionList::Insert(CFIndex inIndex, HBaseAction* inAction) {
  if (inIndex < 0 || inIndex > GetCount()) {
    delete inAction;
    return;
  }
  mActions.InsertValueAtIndex(inIndex, inAction);
}

void HActionList::Append(HBaseAction* inAction) { mActions.AppendValue(inAction); }

void HActionList::Clear() { mActions.RemoveAllValues(); }

void HActionList::CopyFrom(const HActionList& inOther) {
  if (&inOther == this) return;
  Clear();
  for (CFIndex i = 0; i < inOther.GetCount(); ++i)
    if (HBaseAction* clone = inOther.Get(i)->Clone()) Append(clone);
}

void HActionList::Load(CFArrayRef actions) {
  XThrowIfNot(actions && actions->IsCorrectTypeID());
  for (CFIndex i = 0; i < CFArrayGetCount(actions); ++i) {
    try {
      Append(HBaseAction::CreateFromDictionary(static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(actions, i))));
    } catch (const XException&) {
      // An unreadable element is left out; the rest of the list still loads.
    }
  }
}

CFArrayRef HActionList::CopyCFArray() const {
  CFMutableArrayRef array = CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
  for (CFIndex i = 0; i < GetCount(); ++i) {
    CFContainer<CFMutableDictionaryRef> dictionary(Get(i)->CreateDictionary());
    CFArrayAppendValue(array, dictionary.Get());
  }
  return array;
}
