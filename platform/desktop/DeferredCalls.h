// Calls on the event loop after a delay, from whatever clock the backend runs on: real time for
// X11, the run loop's virtual time for the simulated desktop.
#pragma once

#include <functional>

#include "desktop/Subscription.h"

namespace qvdesktop {

class DeferredCalls {
 public:
  virtual ~DeferredCalls() = default;
  // Calls inCall once, inDelay seconds from now, unless the subscription is cancelled before.
  virtual Subscription CallAfter(double inDelay, std::function<void()> inCall) = 0;
};

}  // namespace qvdesktop
