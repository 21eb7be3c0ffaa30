#include "SystemServices/ServiceBuses.h"

#include <QString>

namespace qvservices {

namespace {

const QString kTestConnection = QStringLiteral("qv-services-test");
QString gTestBusAddress;

QDBusConnection TestBus() { return QDBusConnection::connectToBus(gTestBusAddress, kTestConnection); }

}  // namespace

QDBusConnection ServicesSessionBus() { return gTestBusAddress.isEmpty() ? QDBusConnection::sessionBus() : TestBus(); }

QDBusConnection ServicesSystemBus() { return gTestBusAddress.isEmpty() ? QDBusConnection::systemBus() : TestBus(); }

void UseBusForServicesForTesting(const std::string& inAddress) {
  if (!gTestBusAddress.isEmpty()) QDBusConnection::disconnectFromBus(kTestConnection);
  gTestBusAddress = QString::fromStdString(inAddress);
}

}  // namespace qvservices
