#include "Utility/SystemPowerWatcher.h"

#include "SystemServices/IOPowerManagement.h"
#include "CFMethods/XAssert.h"
#include "XCAF/XErrorHandler.h"
#include "XCAF/XNotificationCenter.h"

namespace {

io_connect_t gRootPort = 0;
IONotificationPortRef gNotifyPort = NULL;
io_object_t gNotifier = 0;

void SystemPowerCallback(void*, io_service_t, natural_t messageType, void* messageArgument) {
  XLog("SystemPower", CFSTR("messageType %08lx, arg %08lx"), static_cast<unsigned long>(messageType),
       static_cast<unsigned long>(reinterpret_cast<uintptr_t>(messageArgument)));
  switch (messageType) {
    case kIOMessageSystemWillSleep:
      XLog("SystemPower", CFSTR("System Power Will Sleep"));
      IOAllowPowerChange(gRootPort, reinterpret_cast<intptr_t>(messageArgument));
      break;
    case kIOMessageSystemHasPoweredOn:
      XLog("SystemPower", CFSTR("System Power Wake Up"));
      XNotificationCenter::PostNotification(CFSTR("ZX_SystemPowerWake"), NULL, true);
      break;
    case kIOMessageCanSystemSleep:
      // The engine never vetoes sleep.
      IOAllowPowerChange(gRootPort, reinterpret_cast<intptr_t>(messageArgument));
      break;
    default:
      break;
  }
}

}  // namespace

void StartSystemPowerWatcher() {
  if (gRootPort) {
    XAssert( !gRootPort );
    return;
  }
  gRootPort = IORegisterForSystemPower(NULL, &gNotifyPort, SystemPowerCallback, &gNotifier);
  if (!gRootPort) XLog("always", CFSTR("Register for System Power Events Failed"));
}

void StopSystemPowerWatcher() {
  if (!gRootPort) {
    XAssert( gRootPort );
    return;
  }
  IODeregisterForSystemPower(&gNotifier);
  IOServiceClose(gRootPort);
  IONotificationPortDestroy(gNotifyPort);
  gNotifyPort = NULL;
  gRootPort = 0;
}
