// The system's distributed notification names, by the direction they travel, and the route
// each takes: names used only inside the engine never leave its process, and the observers of
// names that make a program run or change anything hear only programs of the same user.
#pragma once

#include "CoreFoundation/CFBase.h"
#include "Notifications/DistributedNotificationRouting.h"

// kToEngineFromOthers: names the engine observes that neither of the system's programs posts;
// scripts and other programs of the user post them.
enum XNotificationDirection { kEditorToEngine, kEngineToEditor, kWithinEngine, kToEngineFromOthers };

struct XNotificationNameEntry {
  const char* mName;
  XNotificationDirection mDirection;
  // The observers act on it (run, quit, reload, change settings or what is being edited).
  bool mActsOnIt;
  // Heard only from the connection that owns this bus name, when set.
  const char* mSenderMustOwn = nullptr;
};

// The entry of the name, NULL for a name that is not the system's.
const XNotificationNameEntry* XFindNotificationName(CFStringRef inName);

// Names of the table travel as it says; any other name goes on the bus and, since nothing
// tells what its observers do, is heard only from programs of the same user.
qvnotify::NotificationRoute XNotificationRoute(CFStringRef inName);
