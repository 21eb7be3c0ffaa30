// An ordered list of applications, each entry the list's own copy, with the array form in which
// every set of applications is stored: an array of application dictionaries in list order.
#pragma once

#include "XCAF/XApplicationIdentifier.h"
#include "XCAF/XDataArray.h"

class XApplicationList : public XDataArray<XApplicationIdentifier> {
 public:
  XApplicationList();
  XApplicationList(const XApplicationList& inOther);
  XApplicationList& operator=(const XApplicationList& inOther);
  ~XApplicationList() override;

  XApplicationIdentifier CopyData(const XApplicationIdentifier& inData) override { return inData; }
  CFStringRef CopyDataDescription(const XApplicationIdentifier* inData) override { return inData->CopyName(); }
  bool IsDataEqual(const XApplicationIdentifier* inA, const XApplicationIdentifier* inB) override {
    return *inA == *inB;
  }

  virtual void SortByName(CFRange inRange);
  virtual void SortByName();
  // Appends unless an equal entry is listed.
  virtual void AddUnique(const XApplicationIdentifier& inApplication);

  // Not an array: the assertion is logged and the list stays as it was. Elements that are not
  // application dictionaries are skipped and logged; equal entries are all kept.
  void SetFromCFArray(CFArrayRef apps);
  // A new array the caller releases; an entry that cannot be written is left out.
  CFArrayRef CreateCFArray() const;
  // The first entry equal to the process's application, -1 when none.
  CFIndex IndexOfProcess(const ProcessSerialNumber& inPSN);
};
