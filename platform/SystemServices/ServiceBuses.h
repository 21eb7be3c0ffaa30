// The buses the desktop's services are reached on: the user's session bus and the system bus,
// or, for tests, one private bus standing for both.
#pragma once

#include <QDBusConnection>
#include <string>

namespace qvservices {

QDBusConnection ServicesSessionBus();
QDBusConnection ServicesSystemBus();

// Both buses are the bus at inAddress from now on; empty goes back to the real ones.
void UseBusForServicesForTesting(const std::string& inAddress);

}  // namespace qvservices
