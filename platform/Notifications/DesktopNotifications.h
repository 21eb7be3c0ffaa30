// Desktop notifications in the call shape of the Growl bridge, shown by the desktop's
// notification server (org.freedesktop.Notifications on the session bus). Fire and forget:
// nothing waits for the server, and a desktop without one simply shows nothing.
#pragma once

#include "CoreFoundation/CFBase.h"
#include "CoreFoundation/CFDictionary.h"
#include "CoreFoundation/CFString.h"

// What a program tells the bridge of itself: its registration ticket, a dictionary with
// "AllNotifications" (the names it posts) and "DefaultNotifications" (those the user sees
// unless told otherwise: names, or indexes into AllNotifications), and its name as the
// notification server shows it.
class GrowlDelegate {
 public:
  virtual ~GrowlDelegate() = default;
  // A new dictionary, or NULL when there is no ticket.
  virtual CFDictionaryRef CopyRegistrationDictionaryForGrowl() const = 0;
  virtual CFStringRef ApplicationNameForGrowl() const = 0;
};

class GrowlApplicationBridge {
 public:
  // Reads the delegate's ticket at once: from then on only the ticket's default notifications
  // are shown, and a name it does not list is refused with a log line. Without a delegate, or
  // with one that has no ticket, every notification is shown. NULL forgets the delegate.
  static void SetGrowlDelegate(const GrowlDelegate* inDelegate);

  // inNotificationName is the kind of notification ("Macro Execution", "Information"...),
  // passed to the server as the hint "x-quorvane-notification". Priority 0 is normal urgency,
  // below it low, above it critical; a sticky notification stays until the user closes it.
  static void NotifyWithTitle(CFStringRef inTitle, CFStringRef inDescription, CFStringRef inNotificationName,
                              SInt32 inPriority, bool inIsSticky);
  // Whether a notification server owns its name on the session bus now.
  static bool IsGrowlRunning();
};
