// The windows of one application as its element lists them ("AXWindows", front-most first),
// read once when the list is made. Nothing is filtered here.
#pragma once

#include "XCAF/XAXApplicationElement.h"
#include "XCAF/XAXWindowElement.h"
#include "XCAF/XDataArray.h"

class XAXWindowElementList : public XDataArray<XAXWindowElement> {
 public:
  explicit XAXWindowElementList(const XAXApplicationElement& inApplication);
  ~XAXWindowElementList() override;

  XAXWindowElement CopyData(const XAXWindowElement& inData) override { return inData; }
  CFStringRef CopyDataDescription(const XAXWindowElement* inData) override;
  bool IsDataEqual(const XAXWindowElement* inA, const XAXWindowElement* inB) override { return inA->IsEqual(*inB); }

  const XAXApplicationElement& GetApplication() const { return mApplication; }

 private:
  XAXApplicationElement mApplication;
};
