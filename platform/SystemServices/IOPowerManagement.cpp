#include "SystemServices/IOPowerManagement.h"

#include <QDBusConnection>
#include <QObject>
#include <map>
#include <memory>

namespace {

const char* const kLogindService = "org.freedesktop.login1";
const char* const kLogindPath = "/org/freedesktop/login1";
const char* const kLogindInterface = "org.freedesktop.login1.Manager";

bool gUseSessionBus = false;

QDBusConnection PowerBus() { return gUseSessionBus ? QDBusConnection::sessionBus() : QDBusConnection::systemBus(); }

class SleepSignalReceiver : public QObject {
  Q_OBJECT
 public:
  SleepSignalReceiver(io_connect_t inRootPort, void* inRefcon, IOServiceInterestCallback inCallback)
      : mRootPort(inRootPort), mRefcon(inRefcon), mCallback(inCallback) {}

 public slots:
  void PrepareForSleep(bool inStart) {
    // The argument identifies the change for IOAllowPowerChange.
    const intptr_t change = ++mLastChange;
    mCallback(mRefcon, mRootPort, inStart ? kIOMessageSystemWillSleep : kIOMessageSystemHasPoweredOn,
              reinterpret_cast<void*>(change));
  }

 private:
  io_connect_t mRootPort;
  void* mRefcon;
  IOServiceInterestCallback mCallback;
  intptr_t mLastChange = 0;
};

struct Registration {
  io_object_t notifier = 0;
  std::unique_ptr<SleepSignalReceiver> receiver;
};

// By root port; a notifier is numbered like its root port.
std::map<io_connect_t, Registration>& Registrations() {
  static std::map<io_connect_t, Registration> sRegistrations;
  return sRegistrations;
}

io_connect_t gLastPort = 0;

}  // namespace

struct IONotificationPort {
  io_connect_t rootPort;
};

io_connect_t IORegisterForSystemPower(void* refcon, IONotificationPortRef* thePortRef,
                                      IOServiceInterestCallback callback, io_object_t* notifier) {
  if (thePortRef) *thePortRef = nullptr;
  if (notifier) *notifier = 0;
  QDBusConnection bus = PowerBus();
  if (!callback || !bus.isConnected()) return 0;
  const io_connect_t port = ++gLastPort;
  auto receiver = std::make_unique<SleepSignalReceiver>(port, refcon, callback);
  if (!bus.connect(kLogindService, kLogindPath, kLogindInterface, "PrepareForSleep", receiver.get(),
                   SLOT(PrepareForSleep(bool))))
    return 0;
  Registrations()[port] = Registration{port, std::move(receiver)};
  if (thePortRef) *thePortRef = new IONotificationPort{port};
  if (notifier) *notifier = port;
  return port;
}

IOReturn IODeregisterForSystemPower(io_object_t* notifier) {
  if (!notifier || *notifier == 0) return kIOReturnBadArgument;
  auto it = Registrations().find(*notifier);
  if (it == Registrations().end() || !it->second.receiver) return kIOReturnBadArgument;
  it->second.receiver.reset();  // the bus drops a receiver's connections when it goes
  it->second.notifier = 0;
  *notifier = 0;
  return kIOReturnSuccess;
}

IOReturn IOAllowPowerChange(io_connect_t kernelPort, intptr_t) {
  return Registrations().contains(kernelPort) ? kIOReturnSuccess : kIOReturnBadArgument;
}

kern_return_t IOServiceClose(io_connect_t connect) {
  auto it = Registrations().find(connect);
  if (it == Registrations().end()) return kIOReturnBadArgument;
  if (it->second.receiver) {
    io_object_t notifier = it->second.notifier;
    IODeregisterForSystemPower(&notifier);
  }
  Registrations().erase(it);
  return kIOReturnSuccess;
}

void IONotificationPortDestroy(IONotificationPortRef notify) { delete notify; }

namespace qvservices {
void UseSessionBusForPowerEventsForTesting(bool inSessionBus) { gUseSessionBus = inSessionBus; }
}  // namespace qvservices

#include "IOPowerManagement.moc"
