// Desktop notifications in the call shape of the Growl bridge, shown by the desktop's
// notification server (org.freedesktop.Notifications on the session bus). Fire and forget:
// nothing waits for the server, and a desktop without one simply shows nothing.
#pragma once

#include "CoreFoundation/CFBase.h"
#include "CoreFoundation/CFString.h"

class GrowlApplicationBridge {
 public:
  // inNotificationName is the kind of notification ("Macro Execution", "Information"...),
  // passed to the server as the hint "x-quorvane-notification". Priority 0 is normal urgency,
  // below it low, above it critical; a sticky notification stays until the user closes it.
  static void NotifyWithTitle(CFStringRef inTitle, CFStringRef inDescription, CFStringRef inNotificationName,
                              SInt32 inPriority, bool inIsSticky);
  // Whether a notification server owns its name on the session bus now.
  static bool IsGrowlRunning();
};
