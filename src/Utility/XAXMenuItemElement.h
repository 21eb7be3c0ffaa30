// Menu items by accessibility: finding an item by its menu path (the titles from the menu-bar
// item down to the item; "[description]" for a level without a title, "a|b" for alternatives,
// "..." standing for the ellipsis), building an item's menu path, and reading its key
// equivalent as Carbon modifier bits and a character.
#pragma once

#include "XCAF/XAXUIElement.h"

class XAXMenuItemElement : public XAXUIElement {
 public:
  explicit XAXMenuItemElement(AXUIElementRef inElementRef) : XAXUIElement(inElementRef) {}

  // False when the item has no key equivalent; the modifiers are 0 then.
  bool GetCommandKey(UInt32& outModifiers, UniChar& outCharacter) const;
  // The item's menu path, NULL when it is not below a menu bar; the caller releases it.
  CFArrayRef CreateMenuPath() const;

  // One level of a path: the first child of inParent that the title names. On success
  // *outChild is retained for the caller.
  static bool FindChild(AXUIElementRef inParent, CFStringRef inTitle, AXUIElementRef* outChild);
  // The item at the end of the path from the menu bar, NULL when the path leads nowhere; the
  // caller releases it.
  static AXUIElementRef FindMenuItem(AXUIElementRef inMenuBar, CFArrayRef inMenuPath);
};
