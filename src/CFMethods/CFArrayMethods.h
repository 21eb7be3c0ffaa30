// Methods on CFArray references.
#pragma once

#include "CFMethods/CFTypeMethods.h"

struct __CFArray : __CFType {
  CFArrayRef GetCFRef() const { return this; }
  CFMutableArrayRef GetCFRef() { return this; }
  bool IsCorrectTypeID() const { return GetTypeID() == CFArrayGetTypeID(); }

  CFIndex GetCount() const { return CFArrayGetCount(this); }
  const void* GetValueAtIndex(CFIndex inIndex) const {
    XAssert( inIndex < GetCount() );
    return CFArrayGetValueAtIndex(this, inIndex);
  }
  const void* GetLastValue() const { return GetValueAtIndex(GetCount() - 1); }
  CFArrayRef CreateCopy() const { return CFArrayCreateCopy(kCFAllocatorDefault, this); }

  void AppendValue(const void* inValue) { CFArrayInsertValueAtIndex(this, GetCount(), inValue); }
  void InsertValueAtIndex(const void* inValue, CFIndex inIndex) { CFArrayInsertValueAtIndex(this, inIndex, inValue); }
  void InsertValueAtFront(const void* inValue) { CFArrayInsertValueAtIndex(this, 0, inValue); }
  void RemoveValueAtIndex(CFIndex inIndex) { CFArrayRemoveValueAtIndex(this, inIndex); }
  void RemoveAllValues() { CFArrayRemoveAllValues(this); }
};
