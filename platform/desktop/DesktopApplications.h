// The application side of a backend, wired one way for both: the waiter on activations, the
// application list over the backend's windows, and the waiter told of every change of the
// active window. Two steps, since the backend's window actions need the waiter before the list
// can be made of them.
#pragma once

#include <memory>
#include <optional>

#include "desktop/ActivationWaiter.h"
#include "desktop/TrackedApplicationList.h"

namespace qvdesktop {

class DesktopApplications {
 public:
  // The waiter only; it reads the windows once Start has given them.
  explicit DesktopApplications(DeferredCalls& inCalls);
  ~DesktopApplications();
  DesktopApplications(const DesktopApplications&) = delete;
  DesktopApplications& operator=(const DesktopApplications&) = delete;

  ActivationWaiter& Waiter() { return mWaiter; }
  // Makes the list over inWindows and starts it, then subscribes the waiter.
  TrackedApplicationList& Start(WindowList& inWindows, TrackedApplicationList::Parts inParts);
  TrackedApplicationList& List() { return *mList; }
  // The list and the subscription go, the waiter stays: the backend's window actions use it
  // until they go themselves.
  void Stop();

 private:
  WindowList* mWindows = nullptr;
  ActivationWaiter mWaiter;
  std::unique_ptr<TrackedApplicationList> mList;
  Subscription mActiveSubscription;
};

}  // namespace qvdesktop
