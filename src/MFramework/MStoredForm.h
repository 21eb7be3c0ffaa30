// The dictionary form of an action or trigger whose kind this version cannot read yet, kept
// as it came so that writing it back loses nothing the editor or a later version stored.
#pragma once

#include "CoreFoundation/CFBase.h"
#include "CFMethods/CFContainer.h"

class MStoredForm {
 public:
  MStoredForm() = default;

  // Keeps an immutable deep copy, so later changes by the caller do not reach it.
  void Keep(CFDictionaryRef inDictionary);
  // Adds every kept key that the dictionary does not hold yet: the envelope keys the writer
  // set first (type name, flags) stay as written.
  void AddMissingKeysTo(CFMutableDictionaryRef ioDictionary) const;
  // 0 for equal forms; otherwise a fixed order by their property-list text.
  int Compare(const MStoredForm& inOther) const;
  CFDictionaryRef Get() const { return mDictionary.Get(); }

 private:
  CFContainer<CFDictionaryRef> mDictionary;
};
