// Accessibility notifications of every application with a user interface, delivered to one
// receiver. Observing takes the applications running at that moment; one launched later is not
// observed, one that quits simply stops delivering.
#pragma once

#include <memory>
#include <vector>

#include "Accessibility/AXUIElement.h"

namespace qvax {
class ApplicationNotifications;
}

class XAXObserverReceiver {
 public:
  virtual ~XAXObserverReceiver() = default;
  // The element and the name are borrowed for the call.
  virtual void HandleAXNotification(AXUIElementRef inElement, CFStringRef inNotification) = 0;
};

class XAXObserver {
 public:
  XAXObserver();
  virtual ~XAXObserver();
  XAXObserver(const XAXObserver&) = delete;
  XAXObserver& operator=(const XAXObserver&) = delete;

  // The receiver is not owned; it outlives the observation.
  virtual void Observe(XAXObserverReceiver* inReceiver, CFStringRef inNotification);
  // The list ends with NULL. Once per observer: a second observation needs StopObserving first.
  virtual void Observe(XAXObserverReceiver* inReceiver, const CFStringRef* inNotifications);
  virtual void StopObserving();

  bool IsObserving() const { return mObservers != nullptr; }
  // How many applications are observed.
  size_t ObservedCount() const { return mObservers ? mObservers->size() : 0; }

 private:
  // NULL while not observing.
  std::unique_ptr<std::vector<std::unique_ptr<qvax::ApplicationNotifications>>> mObservers;
};
