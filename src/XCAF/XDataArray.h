// An array of value copies. Each element is a heap record that knows its owning array, so the
// array callbacks copy, release, describe and compare elements through the array's virtual
// operations.
#pragma once

#include "XCAF/XCFArray.h"

template <class T>
class XDataArray {
 public:
  struct SDataStruct {
    XDataArray<T>* owner;
    T data;
  };

  explicit XDataArray(CFAllocatorRef inAllocator) : mArray(&sCallBacks, inAllocator) {}
  XDataArray(const XDataArray& inOther) : mArray(inOther.mArray) { AdoptRecords(); }
  XDataArray& operator=(const XDataArray& inOther) {
    if (this != &inOther) {
      mArray = inOther.mArray;
      AdoptRecords();
    }
    return *this;
  }

  virtual T CopyData(const T& inData) = 0;
  virtual void ReleaseData(T*) {}
  virtual CFStringRef CopyDataDescription(const T* inData) = 0;
  virtual bool IsDataEqual(const T* inA, const T* inB) = 0;
  // Subclasses whose ReleaseData matters empty the array in their own destructor: by the
  // time this one runs, their override is gone.
  virtual ~XDataArray() { RemoveAll(); }

  virtual const T& Get(const CFIndex& inIndex) const { return Record(inIndex)->data; }
  virtual T& Get(const CFIndex& inIndex) { return Record(inIndex)->data; }
  virtual void Set(const CFIndex& inIndex, const T& inValue) {
    SDataStruct temp = {this, inValue};
    mArray.SetValueAtIndex(inIndex, &temp);
  }
  virtual void Insert(const CFIndex& inIndex, const T& inValue) {
    SDataStruct temp = {this, inValue};
    mArray.InsertValueAtIndex(inIndex, &temp);
  }
  virtual void Append(const T& inValue) {
    SDataStruct temp = {this, inValue};
    mArray.AppendValue(&temp);
  }
  virtual CFIndex IndexOf(const T& inValue) {
    SDataStruct temp = {this, inValue};
    return mArray.GetFirstIndexOfValue(&temp);
  }
  virtual void Exchange(CFIndex inIndex1, CFIndex inIndex2) { mArray.ExchangeValuesAtIndices(inIndex1, inIndex2); }
  virtual void Remove(const CFIndex& inIndex) { mArray.RemoveValueAtIndex(inIndex); }
  virtual void RemoveAll() { mArray.RemoveAllValues(); }
  virtual void Sort(CFRange inRange, CFComparisonResult (*inCompare)(const T*, const T*)) {
    mArray.SortValues(inRange, CompareRecords, &inCompare);
  }
  virtual void Sort(CFComparisonResult (*inCompare)(const T*, const T*)) { Sort(CFRangeMake(0, GetCount()), inCompare); }

  CFIndex GetCount() const { return mArray.GetCount(); }
  const T& operator[](const CFIndex& inIndex) const { return Get(inIndex); }
  T& operator[](const CFIndex& inIndex) { return Get(inIndex); }

 protected:
  XCFArray<SDataStruct*> mArray;

 private:
  SDataStruct* Record(CFIndex inIndex) const {
    return (SDataStruct*)CFArrayGetValueAtIndex(mArray.mArray, inIndex);
  }
  void AdoptRecords() {
    for (CFIndex i = 0; i < GetCount(); ++i) Record(i)->owner = this;
  }

  static const void* RetainRecord(CFAllocatorRef, const void* inValue) {
    const SDataStruct* given = static_cast<const SDataStruct*>(inValue);
    return new SDataStruct{given->owner, given->owner->CopyData(given->data)};
  }
  static void ReleaseRecord(CFAllocatorRef, const void* inValue) {
    SDataStruct* record = const_cast<SDataStruct*>(static_cast<const SDataStruct*>(inValue));
    record->owner->ReleaseData(&record->data);
    delete record;
  }
  static CFStringRef DescribeRecord(const void* inValue) {
    if (!inValue) return NULL;
    const SDataStruct* record = static_cast<const SDataStruct*>(inValue);
    return record->owner->CopyDataDescription(&record->data);
  }
  static Boolean RecordsEqual(const void* inA, const void* inB) {
    if (!inA || !inB) return false;
    const SDataStruct* a = static_cast<const SDataStruct*>(inA);
    const SDataStruct* b = static_cast<const SDataStruct*>(inB);
    return a->owner->IsDataEqual(&a->data, &b->data);
  }
  static CFComparisonResult CompareRecords(const void* inA, const void* inB, void* inContext) {
    auto compare = *static_cast<CFComparisonResult (**)(const T*, const T*)>(inContext);
    return compare(&static_cast<const SDataStruct*>(inA)->data, &static_cast<const SDataStruct*>(inB)->data);
  }

  static const CFArrayCallBacks sCallBacks;
};

template <class T>
const CFArrayCallBacks XDataArray<T>::sCallBacks = {0, XDataArray<T>::RetainRecord, XDataArray<T>::ReleaseRecord,
                                                    XDataArray<T>::DescribeRecord, XDataArray<T>::RecordsEqual};
