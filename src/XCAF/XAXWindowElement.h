// The accessibility element of one window: its minimised and main states, the requests that
// change them, its zoom and close buttons, and an icon to show for it, made on first use and
// kept with the element.
#pragma once

#include <memory>

#include "XCAF/XAXUIElement.h"
#include "XCAF/XIcon.h"

class XAXWindowElement : public XAXUIElement {
 public:
  explicit XAXWindowElement(AXUIElementRef inElementRef) : XAXUIElement(inElementRef) {}
  // Copies the icon when the source has made one.
  XAXWindowElement(const XAXWindowElement& inOther);
  // Drops the icon; the next GetIcon makes it again.
  XAXWindowElement& operator=(const XAXWindowElement& inOther);
  ~XAXWindowElement() override;

  bool IsMinimized() const;
  // "AXMain", else "AXFocused".
  bool IsMain() const;
  AXError SetMinimized(bool inMinimized) const;
  // Asks for the window to become active: it is raised, restored when minimised, and its
  // application comes forward with it.
  AXError SetMain() const;
  void PressZoomButton() const;
  void PressCloseButton() const;

  // The window's own icon, else the minimised-window icon when it is minimised, else the
  // generic window icon; never undefined once made.
  XIcon* GetIcon();

 private:
  std::unique_ptr<XIcon> mpIcon;
};
