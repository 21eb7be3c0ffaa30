// The accessibility element of one running application: its windows, its title (the process
// name), its icon, and bringing it to the front.
#pragma once

#include "XCAF/XAXUIElement.h"
#include "XCAF/XIcon.h"

class XAXWindowElement;

class XAXApplicationElement : public XAXUIElement {
 public:
  // The front process's application.
  XAXApplicationElement();
  explicit XAXApplicationElement(const ProcessSerialNumber& inPSN);
  explicit XAXApplicationElement(AXUIElementRef inElementRef) : XAXUIElement(inElementRef) {}
  XAXApplicationElement(const XAXApplicationElement& inOther) = default;
  XAXApplicationElement& operator=(const XAXApplicationElement& inOther) = default;
  ~XAXApplicationElement() override = default;

  // The process name; the caller releases it. Throws XException when the process cannot be
  // named (it has gone).
  CFStringRef CopyTitle() const override;
  // The application's bundle icon, the generic application icon when it has none of its own.
  XIcon GetIcon() const;
  AXError SetFrontmost() const;

  // New window elements for the caller to delete, NULL when there is none: the focused window,
  // else the main window; the main window only.
  XAXWindowElement* CreateFocusedWindow() const;
  XAXWindowElement* CreateMainWindow() const;

 private:
  void MakeForPSN(const ProcessSerialNumber& inPSN);
};
