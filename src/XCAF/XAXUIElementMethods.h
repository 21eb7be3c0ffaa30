// Methods on the accessibility element type, called on a plain AXUIElementRef in the scheme of
// the CoreFoundation methods: `element->CopyAttributeValue(CFSTR("AXTitle"))`.
#pragma once

#include "Accessibility/AXUIElement.h"
#include "CFMethods/CFTypeMethods.h"
#include "Carbon/Files.h"
#include "Carbon/Processes.h"

struct __AXUIElement : __CFType {
  AXUIElementRef GetCFRef() const { return this; }
  bool IsCorrectTypeID() const { return GetTypeID() == AXUIElementGetTypeID(); }

  // A failure is reported by the assertion and returned.
  AXError GetPid(pid_t& outPid) const;
  OSStatus GetPSN(ProcessSerialNumber& outPSN) const;
  OSStatus GetProcessBundleLocation(FSRef& outLocation) const;
  // NULL on any error, which is not reported; the caller releases the value.
  CFTypeRef CopyAttributeValue(CFStringRef inAttribute) const;
  AXError SetAttributeValue(CFStringRef inAttribute, CFTypeRef inValue) const;
  AXError PerformAction(CFStringRef inAction) const;
};
