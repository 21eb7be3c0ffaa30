// An application's menu bar by accessibility, and the item a menu path leads to in it.
#pragma once

#include "XCAF/XAXApplicationElement.h"
#include "XCAF/XAXUIElement.h"

class XAXMenuBar : public XAXUIElement {
 public:
  explicit XAXMenuBar(AXUIElementRef inElementRef) : XAXUIElement(inElementRef) {}

  // The application's "AXMenuBar", NULL when it has none; the caller deletes it.
  static XAXMenuBar* CreateForApplication(const XAXApplicationElement& inApplication);
  // NULL when the path leads nowhere; the caller releases the item.
  AXUIElementRef FindMenuItem(CFArrayRef inMenuPath) const;
};
