// The heads-up display that says a macro group was switched on or off by its toggle macro. The
// panel itself belongs to the HUD code above this module, which makes itself known here; until
// it does, the state change is only logged.
#pragma once

#include <functional>

#include "CoreFoundation/CFBase.h"
#include "CoreFoundation/CFString.h"

class ToggleMacroGroupController {
 public:
  // Shows the group's name in its enabled or its disabled state for about a second.
  static void Show(CFStringRef inGroupName, bool inEnabled);

  typedef std::function<void(CFStringRef inGroupName, bool inEnabled)> Display;
  // An empty function for none.
  static void SetDisplay(Display inDisplay);
};
