// The list in which a macro keeps its triggers. It owns them: removing an entry, clearing the
// list or destroying it takes each trigger out of its manager and deletes it.
#pragma once

#include "XCAF/XCFArray.h"

class TBaseTrigger;

class TTriggerList : public XCFArray<TBaseTrigger*> {
 public:
  TTriggerList();
  // Owning entries cannot be shared between two lists.
  TTriggerList(const TTriggerList&) = delete;
  TTriggerList& operator=(const TTriggerList&) = delete;
  ~TTriggerList() override;

  TBaseTrigger* Get(CFIndex inIndex) const {
    return inIndex >= 0 && inIndex < GetCount() ? (TBaseTrigger*)CFArrayGetValueAtIndex(mArray, inIndex) : NULL;
  }
};
