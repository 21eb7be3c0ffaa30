// IOKit's system power notifications on logind: its PrepareForSleep signal (on the system bus,
// from the owner of org.freedesktop.login1 only) becomes kIOMessageSystemWillSleep when the
// machine is about to sleep and kIOMessageSystemHasPoweredOn when it has woken. Messages are
// delivered on the main loop from registration on; the port needs no run-loop source.
// logind asks nobody before it sleeps (this process holds no delay inhibitor), so allowing a
// change only acknowledges it, and kIOMessageCanSystemSleep never comes.
#pragma once

#include <cstdint>

#include "CoreFoundation/CFBase.h"

typedef UInt32 natural_t;
typedef int kern_return_t;
typedef kern_return_t IOReturn;
typedef UInt32 io_object_t;
typedef io_object_t io_connect_t;
typedef io_object_t io_service_t;
typedef struct IONotificationPort* IONotificationPortRef;
typedef void (*IOServiceInterestCallback)(void* refcon, io_service_t service, natural_t messageType,
                                          void* messageArgument);

enum : kern_return_t { kIOReturnSuccess = 0, kIOReturnBadArgument = static_cast<kern_return_t>(0xE00002C2) };
enum : natural_t {
  kIOMessageCanSystemSleep = 0xE0000270,
  kIOMessageSystemWillSleep = 0xE0000280,
  kIOMessageSystemHasPoweredOn = 0xE0000300,
};

// The root port, 0 when logind's bus cannot be reached.
io_connect_t IORegisterForSystemPower(void* refcon, IONotificationPortRef* thePortRef,
                                      IOServiceInterestCallback callback, io_object_t* notifier);
IOReturn IODeregisterForSystemPower(io_object_t* notifier);
IOReturn IOAllowPowerChange(io_connect_t kernelPort, intptr_t notificationID);
kern_return_t IOServiceClose(io_connect_t connect);
void IONotificationPortDestroy(IONotificationPortRef notify);

namespace qvservices {
// Tests listen on the session bus, where a stand-in for logind can own its name.
void UseSessionBusForPowerEventsForTesting(bool inSessionBus);
}  // namespace qvservices
