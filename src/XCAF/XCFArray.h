// A typed array over one mutable CoreFoundation array; the element ownership rules are the
// array's callbacks.
#pragma once

#include "CoreFoundation/CoreFoundation.h"

template <class T>
class XCFArray {
 public:
  XCFArray(const CFArrayCallBacks* inCallBacks, CFAllocatorRef inAllocator)
      : mCallBacks(inCallBacks), mAllocator(inAllocator), mArray(CFArrayCreateMutable(inAllocator, 0, inCallBacks)) {}
  // A mutable copy of the source, which keeps the source's callbacks.
  XCFArray(const CFArrayRef& inSource, CFAllocatorRef inAllocator)
      : mCallBacks(NULL), mAllocator(inAllocator), mArray(CFArrayCreateMutableCopy(inAllocator, 0, inSource)) {}
  // Every element of the copy passes through the retain callback.
  XCFArray(const XCFArray& inOther)
      : mCallBacks(inOther.mCallBacks),
        mAllocator(inOther.mAllocator),
        mArray(CFArrayCreateMutableCopy(inOther.mAllocator, 0, inOther.mArray)) {}
  XCFArray& operator=(const XCFArray& inOther) {
    if (this != &inOther) {
      CFRelease(mArray);
      mCallBacks = inOther.mCallBacks;
      mAllocator = inOther.mAllocator;
      mArray = CFArrayCreateMutableCopy(mAllocator, 0, inOther.mArray);
    }
    return *this;
  }
  virtual ~XCFArray() { CFRelease(mArray); }

  virtual T GetValueAtIndex(const CFIndex& inIndex) { return (T)CFArrayGetValueAtIndex(mArray, inIndex); }
  virtual void SetValueAtIndex(const CFIndex& inIndex, T inValue) {
    CFArraySetValueAtIndex(mArray, inIndex, (const void*)inValue);
  }
  virtual void InsertValueAtIndex(const CFIndex& inIndex, T inValue) {
    CFArrayInsertValueAtIndex(mArray, inIndex, (const void*)inValue);
  }
  virtual void AppendValue(T inValue) { CFArrayAppendValue(mArray, (const void*)inValue); }
  virtual CFIndex GetFirstIndexOfValue(T inValue) {
    return CFArrayGetFirstIndexOfValue(mArray, CFRangeMake(0, GetCount()), (const void*)inValue);
  }
  virtual bool ContainsValue(T inValue) {
    return CFArrayContainsValue(mArray, CFRangeMake(0, GetCount()), (const void*)inValue);
  }
  virtual void ExchangeValuesAtIndices(CFIndex inIndex1, CFIndex inIndex2) {
    CFArrayExchangeValuesAtIndices(mArray, inIndex1, inIndex2);
  }
  virtual void RemoveValueAtIndex(const CFIndex& inIndex) { CFArrayRemoveValueAtIndex(mArray, inIndex); }
  virtual void RemoveAllValues() { CFArrayRemoveAllValues(mArray); }
  virtual void SortValues(CFRange inRange, CFComparatorFunction inComparator, void* inContext) {
    CFArraySortValues(mArray, inRange, inComparator, inContext);
  }
  virtual void SortValues(CFComparatorFunction inComparator, void* inContext) {
    SortValues(CFRangeMake(0, GetCount()), inComparator, inContext);
  }

  CFIndex GetCount() const { return CFArrayGetCount(mArray); }

  const CFArrayCallBacks* mCallBacks;
  CFAllocatorRef mAllocator;
  CFMutableArrayRef mArray;
};
