#include "Utility/XAXMenuBar.h"

#include "Utility/XAXMenuItemElement.h"

XAXMenuBar* XAXMenuBar::CreateForApplication(const XAXApplicationElement& inApplication) {
  AXUIElementRef bar = inApplication.CopyElementAttribute(CFSTR("AXMenuBar"));
  if (!bar) return NULL;
  auto* menuBar = new XAXMenuBar(bar);
  CFRelease(bar);
  return menuBar;
}

AXUIElementRef XAXMenuBar::FindMenuItem(CFArrayRef inMenuPath) const {
  return XAXMenuItemElement::FindMenuItem(GetElementRef(), inMenuPath);
}
