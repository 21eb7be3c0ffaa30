// How the distributed centre routes each name. The system sets it once, before its first
// registration or post.
#pragma once

#include "CoreFoundation/CFBase.h"

namespace qvnotify {

struct NotificationRoute {
  // Posted to this process's observers only; never sent on the bus, and ignored when another
  // program sends it there.
  bool inProcess;
  // Observers hear other programs' posts of the name only when the bus daemon says the sender
  // runs as this process's user.
  bool sameUserOnly;
  // When set, observers hear other programs' posts of the name only from the connection that
  // owns this well-known bus name (a program of the system, by its name on the bus).
  const char* senderMustOwn = nullptr;
};

typedef NotificationRoute (*NotificationRouteFunction)(CFStringRef name);
// Until one is set, every name goes on the bus and only senders of this user are heard.
void SetNotificationRouting(NotificationRouteFunction route);

}  // namespace qvnotify
