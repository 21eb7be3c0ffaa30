#include "XCAF/XAXApplicationElement.h"

#include "CFMethods/CFContainer.h"
#include "Carbon/Icons.h"
#include "XCAF/XAXWindowElement.h"
#include "XCAF/XException.h"

XAXApplicationElement::XAXApplicationElement() {
  ProcessSerialNumber psn = {0, 0};
  XAssert( GetFrontProcess( &psn ) == 0 );
  MakeForPSN(psn);
}

XAXApplicationElement::XAXApplicationElement(const ProcessSerialNumber& inPSN) { MakeForPSN(inPSN); }

void XAXApplicationElement::MakeForPSN(const ProcessSerialNumber& inPSN) {
  pid_t pid = 0;
  XAssert( GetProcessPID( &inPSN, &pid ) == 0 );
  // A process that has gone leaves a holder without an element, whose queries answer nothing.
  Adopt(pid > 0 ? AXUIElementCreateApplication(pid) : NULL);
  XAssert( mElementRef != __null );
}

CFStringRef XAXApplicationElement::CopyTitle() const {
  ProcessSerialNumber psn;
  OSStatus err = GetPSN(psn);
  CFStringRef name = NULL;
  if (err == 0) err = CopyProcessName(&psn, &name);
  if (err == 0 && !name) err = paramErr;
  if (err != 0) XThrowOSStatus(err, __FILE__, __LINE__);
  return name;
}

XIcon XAXApplicationElement::GetIcon() const {
  XIcon icon;
  FSRef bundle;
  ProcessSerialNumber psn;
  // A program that no desktop entry describes has no bundle: it shows the generic icon, which
  // is no failure here.
  if (GetPSN(psn) == 0 && ::GetProcessBundleLocation(&psn, &bundle) == 0) {
    FSCatalogInfo info;
    if (FSGetCatalogInfo(&bundle, kFSCatInfoNone, &info, NULL, NULL) == 0)
      icon = XIcon(bundle, kGenericIconApplication);
  }
  if (!icon.Defined()) icon = XIcon(kSystemIconsCreator, MakeOSType("APPL"));
  XAssert( icon.Defined() );
  return icon;
}

AXError XAXApplicationElement::SetFrontmost() const { return SetAttributeValue(CFSTR("AXFrontmost"), kCFBooleanTrue); }

XAXWindowElement* XAXApplicationElement::CreateFocusedWindow() const {
  if (AXUIElementRef focused = CopyElementAttribute(CFSTR("AXFocusedWindow"))) {
    auto* window = new XAXWindowElement(focused);
    CFRelease(focused);
    return window;
  }
  return CreateMainWindow();
}

XAXWindowElement* XAXApplicationElement::CreateMainWindow() const {
  AXUIElementRef main = CopyElementAttribute(CFSTR("AXMainWindow"));
  if (!main) return NULL;
  auto* window = new XAXWindowElement(main);
  CFRelease(main);
  return window;
}
