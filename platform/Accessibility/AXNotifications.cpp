#include "Accessibility/AXNotifications.h"

#include <QString>

#include "Accessibility/EwmhElements.h"
#include "CoreFoundation/CFQt.h"
#include "desktop/Desktop.h"

namespace qvax {
namespace {

const std::set<std::string> kDelivered = {
    "AXWindowCreated",       "AXUIElementDestroyed",   "AXTitleChanged",
    "AXWindowMiniaturized",  "AXWindowDeminiaturized", "AXFocusedWindowChanged",
    "AXMainWindowChanged",   "AXApplicationActivated", "AXApplicationDeactivated",
};

}  // namespace

ApplicationNotifications::ApplicationNotifications(pid_t inPid, Handler inHandler)
    : mPid(inPid), mHandler(std::move(inHandler)) {
  qvdesktop::Desktop* desktop = qvdesktop::CurrentDesktop();
  if (!desktop) return;
  for (const qvdesktop::WindowInfo& window : desktop->GetWindowList().Windows())
    if (window.process.pid == mPid) mWindows[window.id] = window.state.minimized;
  mWindowEvents = desktop->GetWindowList().Observe([this](const qvdesktop::WindowEvent& inEvent) { HandleWindowEvent(inEvent); });
  mApplicationEvents = desktop->GetApplicationList().Observe([this](const qvdesktop::ApplicationEvent& inEvent) {
    if (inEvent.kind != qvdesktop::ApplicationEvent::Kind::FrontChanged) return;
    const bool activated = inEvent.application.process.pid == mPid;
    const bool deactivated = inEvent.previousFront.pid == mPid && !activated;
    if (!activated && !deactivated) return;
    AXUIElementRef application = AXUIElementCreateApplication(mPid);
    Deliver(application, activated ? "AXApplicationActivated" : "AXApplicationDeactivated");
    if (application) CFRelease(application);
  });
}

AXError ApplicationNotifications::Add(CFStringRef inName) {
  const std::string name = QStringFromCFString(inName).toStdString();
  if (!kDelivered.contains(name)) return kAXErrorNotificationUnsupported;
  mNames.insert(name);
  return kAXErrorSuccess;
}

void ApplicationNotifications::HandleWindowEvent(const qvdesktop::WindowEvent& inEvent) {
  using Kind = qvdesktop::WindowEvent::Kind;
  qvdesktop::Desktop* desktop = qvdesktop::CurrentDesktop();
  if (!desktop) return;
  const auto window = desktop->GetWindowList().Window(inEvent.window);
  const bool ours = window ? window->process.pid == mPid : mWindows.contains(inEvent.window);
  if (!ours) return;
  switch (inEvent.kind) {
    case Kind::Added:
      mWindows[inEvent.window] = window && window->state.minimized;
      DeliverForWindow(inEvent.window, "AXWindowCreated");
      break;
    case Kind::Removed:
      mWindows.erase(inEvent.window);
      DeliverForWindow(inEvent.window, "AXUIElementDestroyed");
      break;
    case Kind::TitleChanged: DeliverForWindow(inEvent.window, "AXTitleChanged"); break;
    case Kind::StateChanged: {
      if (!window) break;
      bool& minimized = mWindows[inEvent.window];
      if (minimized == window->state.minimized) break;
      minimized = window->state.minimized;
      DeliverForWindow(inEvent.window, minimized ? "AXWindowMiniaturized" : "AXWindowDeminiaturized");
      break;
    }
    case Kind::ActiveChanged:
      DeliverForWindow(inEvent.window, "AXFocusedWindowChanged");
      DeliverForWindow(inEvent.window, "AXMainWindowChanged");
      break;
    case Kind::StackingChanged: break;
  }
}

void ApplicationNotifications::DeliverForWindow(qvdesktop::WindowId inWindow, const char* inName) {
  AXUIElementRef element = CreateElement(MakeEwmhWindowNode(inWindow));
  Deliver(element, inName);
  CFRelease(element);
}

void ApplicationNotifications::Deliver(AXUIElementRef inElement, const char* inName) {
  if (!inElement || !mNames.contains(inName) || !mHandler) return;
  CFStringRef name = CFStringCreateWithCString(nullptr, inName, kCFStringEncodingUTF8);
  mHandler(inElement, name);
  CFRelease(name);
}

}  // namespace qvax
