#include "XCAF/XAXUIElementMethods.h"

AXError __AXUIElement::GetPid(pid_t& outPid) const {
  const AXError err = AXUIElementGetPid(GetCFRef(), &outPid);
  XAssert( err == 0 );
  return err;
}

OSStatus __AXUIElement::GetPSN(ProcessSerialNumber& outPSN) const {
  pid_t pid = 0;
  OSStatus err = GetPid(pid);
  if (err != 0) return err;
  err = GetProcessForPID(pid, &outPSN);
  XAssert( err == 0 );
  return err;
}

OSStatus __AXUIElement::GetProcessBundleLocation(FSRef& outLocation) const {
  ProcessSerialNumber psn;
  OSStatus err = GetPSN(psn);
  if (err != 0) return err;
  err = ::GetProcessBundleLocation(&psn, &outLocation);
  XAssert( err == 0 );
  return err;
}

CFTypeRef __AXUIElement::CopyAttributeValue(CFStringRef inAttribute) const {
  CFTypeRef value = NULL;
  if (AXUIElementCopyAttributeValue(GetCFRef(), inAttribute, &value) != kAXErrorSuccess) return NULL;
  return value;
}

AXError __AXUIElement::SetAttributeValue(CFStringRef inAttribute, CFTypeRef inValue) const {
  return AXUIElementSetAttributeValue(GetCFRef(), inAttribute, inValue);
}

AXError __AXUIElement::PerformAction(CFStringRef inAction) const {
  return AXUIElementPerformAction(GetCFRef(), inAction);
}
