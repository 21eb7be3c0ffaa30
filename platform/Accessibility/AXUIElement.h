// Accessibility elements in the shape the system's code calls them: a reference that the
// CoreFoundation functions retain, release and compare, and attribute reads, sets and actions by
// name. What stands behind an element is one of the layer's element kinds (AXElementNode.h):
// applications and windows of the desktop layer. Every call runs on the main thread and returns
// without waiting on another program.
#pragma once

#include <sys/types.h>

#include "CoreFoundation/CoreFoundation.h"

struct __AXUIElement;
typedef const __AXUIElement* AXUIElementRef;

typedef SInt32 AXError;
enum : AXError {
  kAXErrorSuccess = 0,
  kAXErrorFailure = -25200,
  kAXErrorIllegalArgument = -25201,
  kAXErrorInvalidUIElement = -25202,
  kAXErrorCannotComplete = -25204,
  kAXErrorAttributeUnsupported = -25205,
  kAXErrorActionUnsupported = -25206,
  kAXErrorAPIDisabled = -25211,
  kAXErrorNoValue = -25212,
  kAXErrorNotificationUnsupported = -25207,
};

CFTypeID AXUIElementGetTypeID();
// The element of the running program with that pid; the caller releases it. It answers for the
// program's windows as long as the program has any.
AXUIElementRef AXUIElementCreateApplication(pid_t inPid);
// On success *outValue is a new reference the caller releases; otherwise it is left NULL.
AXError AXUIElementCopyAttributeValue(AXUIElementRef inElement, CFStringRef inAttribute, CFTypeRef* outValue);
AXError AXUIElementSetAttributeValue(AXUIElementRef inElement, CFStringRef inAttribute, CFTypeRef inValue);
AXError AXUIElementPerformAction(AXUIElementRef inElement, CFStringRef inAction);
AXError AXUIElementGetPid(AXUIElementRef inElement, pid_t* outPid);

// What is built on other programs' windows works: an EWMH window manager runs that lists the
// windows in stacking order and closes them on request.
Boolean AXAPIEnabled();
