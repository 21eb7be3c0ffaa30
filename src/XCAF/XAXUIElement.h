// The holder of one accessibility element: it keeps the element retained for its lifetime and
// reads its attributes by type. The subclasses hold applications, windows, menu bars and menu
// items.
#pragma once

#include "Accessibility/AXValue.h"
#include "XCAF/XAXUIElementMethods.h"

class XAXUIElement {
 public:
  explicit XAXUIElement(AXUIElementRef inElementRef);
  XAXUIElement(const XAXUIElement& inObj);
  XAXUIElement& operator=(const XAXUIElement& inObj);
  virtual ~XAXUIElement();
  virtual bool IsEqual(const XAXUIElement& inOther) const;
  // The "AXTitle" string, NULL when there is none; the caller releases it.
  virtual CFStringRef CopyTitle() const;

  AXUIElementRef GetElementRef() const { return mElementRef; }

  // NULL on any error; the typed forms also when the value has another type. The caller
  // releases what they return.
  CFTypeRef CopyAttributeValue(CFStringRef inAttribute) const;
  CFStringRef CopyStringAttribute(CFStringRef inAttribute) const;
  CFArrayRef CopyArrayAttribute(CFStringRef inAttribute) const;
  CFBooleanRef CopyBooleanAttribute(CFStringRef inAttribute) const;
  AXUIElementRef CopyElementAttribute(CFStringRef inAttribute) const;
  AXValueRef CopyAXValueAttribute(CFStringRef inAttribute) const;
  AXError SetAttributeValue(CFStringRef inAttribute, CFTypeRef inValue) const;

  // "AXSize" and "AXPosition", passed through unchanged (desktop coordinates, y downwards).
  bool GetSize(CGSize& outSize) const;
  bool GetPosition(CGPoint& outPosition) const;
  bool SetSize(CGSize inSize) const;
  bool SetPosition(CGPoint inPosition) const;

  AXError GetPid(pid_t& outPid) const { return mElementRef ? mElementRef->GetPid(outPid) : kAXErrorInvalidUIElement; }
  OSStatus GetPSN(ProcessSerialNumber& outPSN) const {
    return mElementRef ? mElementRef->GetPSN(outPSN) : OSStatus(kAXErrorInvalidUIElement);
  }
  OSStatus GetProcessBundleLocation(FSRef& outLocation) const {
    return mElementRef ? mElementRef->GetProcessBundleLocation(outLocation) : OSStatus(kAXErrorInvalidUIElement);
  }
  AXError PerformAction(CFStringRef inAction) const {
    return mElementRef ? mElementRef->PerformAction(inAction) : kAXErrorInvalidUIElement;
  }

 protected:
  // For a subclass that has no element yet; it sets one before it is used.
  XAXUIElement() = default;
  void Adopt(AXUIElementRef inElementRef);

  AXUIElementRef mElementRef = NULL;
};
