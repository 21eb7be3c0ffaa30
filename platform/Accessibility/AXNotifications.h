// Accessibility notifications of one application, made from the desktop layer's window and
// application events: a window of its own appeared ("AXWindowCreated"), went
// ("AXUIElementDestroyed"), changed its title ("AXTitleChanged"), was minimised or restored
// ("AXWindowMiniaturized", "AXWindowDeminiaturized") or became active ("AXFocusedWindowChanged",
// "AXMainWindowChanged"); the application came to the front or left it
// ("AXApplicationActivated", "AXApplicationDeactivated"). Delivered from the event loop.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>

#include "Accessibility/AXUIElement.h"
#include "desktop/DesktopTypes.h"
#include "desktop/Subscription.h"

namespace qvdesktop {
struct WindowEvent;
}

namespace qvax {

class ApplicationNotifications {
 public:
  // The element (a window's, or the application's) and the notification's name, both borrowed.
  using Handler = std::function<void(AXUIElementRef inElement, CFStringRef inName)>;

  ApplicationNotifications(pid_t inPid, Handler inHandler);
  ApplicationNotifications(const ApplicationNotifications&) = delete;
  ApplicationNotifications& operator=(const ApplicationNotifications&) = delete;

  // kAXErrorSuccess, or kAXErrorNotificationUnsupported for a name this layer cannot deliver.
  AXError Add(CFStringRef inName);
  bool IsEmpty() const { return mNames.empty(); }

 private:
  void HandleWindowEvent(const qvdesktop::WindowEvent& inEvent);
  void Deliver(AXUIElementRef inElement, const char* inName);
  void DeliverForWindow(qvdesktop::WindowId inWindow, const char* inName);

  pid_t mPid;
  Handler mHandler;
  std::set<std::string> mNames;
  // Its windows as last seen: whether each was minimised.
  std::map<qvdesktop::WindowId, bool> mWindows;
  qvdesktop::Subscription mWindowEvents;
  qvdesktop::Subscription mApplicationEvents;
};

}  // namespace qvax
