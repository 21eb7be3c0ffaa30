// The controller of a HUD panel, as the panel asks it: whether showing the panel takes the
// keyboard focus, whether the panel is transparent, and that the panel is closing.
#pragma once

#include "Views/HUDController.h"

class HUDPanelBase;

class HUDPanelController : public HUDController {
 public:
  virtual HUDPanelBase* panel() = 0;
  // Showing the panel takes the keyboard focus from the front application.
  virtual bool ForceKey() const { return false; }
  // The panel's background is see-through where a compositing manager runs.
  virtual bool TransparentWindow() const { return false; }
  // The panel has just been closed (hidden); it stays for the next showing.
  virtual void windowWillClose() {}
};
