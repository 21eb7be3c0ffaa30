#include "XCAF/XAXObserver.h"

#include "Accessibility/AXNotifications.h"
#include "CFMethods/XAssert.h"
#include "XCAF/XProcessSerialNumberList.h"
#include "XCAF/XRunningApplicationsList.h"

XAXObserver::XAXObserver() = default;

XAXObserver::~XAXObserver() { StopObserving(); }

void XAXObserver::Observe(XAXObserverReceiver* inReceiver, CFStringRef inNotification) {
  const CFStringRef notifications[] = {inNotification, NULL};
  Observe(inReceiver, notifications);
}

void XAXObserver::Observe(XAXObserverReceiver* inReceiver, const CFStringRef* notifications) {
  XAssert( notifications && notifications[0] );
  if (!notifications || !notifications[0] || !inReceiver) return;
  if (!AXAPIEnabled()) return;
  mObservers = std::make_unique<std::vector<std::unique_ptr<qvax::ApplicationNotifications>>>();
  XProcessSerialNumberList processes;
  XRunningApplicationsList::GetProcesses(processes, true);
  for (CFIndex i = 0; i < processes.GetCount(); ++i) {
    const ProcessSerialNumber psn = processes[i];
    bool backgroundOnly = false;
    // Docks, panels and the engine itself have no interface of their own to observe.
    if (XRunningApplicationsList::GetBackgroundOnly(XRunningApplicationsList::kMustExist, psn, &backgroundOnly) &&
        backgroundOnly)
      continue;
    pid_t pid = 0;
    if (GetProcessPID(&psn, &pid) != noErr || pid <= 0) continue;
    auto observer = std::make_unique<qvax::ApplicationNotifications>(
        pid, [inReceiver](AXUIElementRef inElement, CFStringRef inName) { inReceiver->HandleAXNotification(inElement, inName); });
    bool registered = false;
    for (const CFStringRef* name = notifications; *name; ++name) {
      const AXError err2 = observer->Add(*name);
      XAssertNoErr( err2 );
      registered = registered || err2 == kAXErrorSuccess;
    }
    if (registered) mObservers->push_back(std::move(observer));
  }
}

void XAXObserver::StopObserving() { mObservers.reset(); }
