// The ordered list of a macro's actions. It owns them: replacing, removing or clearing an
// entry, and destroying the list, deletes the actions concerned. Stored as an array of action
// dictionaries in list order.
#pragma once

#include "CoreFoundation/CFBase.h"
#include "XCAF/XCFArray.h"

class HBaseAction;

class HActionList {
 public:
  HActionList();
  // Throws what Load throws; the list is then destroyed.
  explicit HActionList(CFArrayRef inActions);
  // Holds clones of the other list's actions.
  HActionList(const HActionList& inOther);
  HActionList& operator=(const HActionList&) = delete;
  virtual ~HActionList();

  CFIndex GetCount() const { return mActions.GetCount(); }
  // NULL beyond the end; the list keeps ownership.
  HBaseAction* Get(CFIndex inIndex) const;
  // The list takes the action; an index outside the list changes nothing and deletes it.
  void Set(CFIndex inIndex, HBaseAction* inAction);
  void Insert(CFIndex inIndex, HBaseAction* inAction);
  void Append(HBaseAction* inAction);
  void Clear();
  void CopyFrom(const HActionList& inOther);
  // Appends the readable actions of an array of action dictionaries; unreadable elements
  // are skipped. XException (code -123) when the argument is no array.
  void Load(CFArrayRef actions);
  // The stored form; the caller releases it.
  CFArrayRef CopyCFArray() const;

 private:
  XCFArray<HBaseAction*> mActions;
};
