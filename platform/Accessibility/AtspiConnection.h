// The accessibility bus (AT-SPI), found through org.a11y.Bus on the session bus, and calls on
// it that wait at most a short time: an application that hangs never stalls the engine longer
// than that. When the bus cannot be reached it is not asked again for a while.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QVariant>
#include <optional>

namespace qvax {

// How long one call on the accessibility bus may take.
inline constexpr int kAtspiCallTimeoutMs = 250;

// A reference to an accessible object: the bus name of its application and its object path.
struct AtspiReference {
  QString service;
  QString path;
  bool IsNull() const { return service.isEmpty() || path.isEmpty() || path == "/org/a11y/atspi/null"; }
  bool operator==(const AtspiReference&) const = default;
};

// The connection to the accessibility bus; nullopt while it does not answer.
std::optional<QDBusConnection> AtspiBus();
// A method call on the accessibility bus; an error reply when it fails or takes too long.
QDBusMessage AtspiCall(const AtspiReference& inObject, const char* inInterface, const char* inMethod,
                       const QList<QVariant>& inArguments = {});
// A property of org.a11y.atspi.Accessible (or another interface); invalid on failure.
QVariant AtspiProperty(const AtspiReference& inObject, const char* inInterface, const char* inName);
// Reads a reference from a D-Bus reply value ("(so)").
std::optional<AtspiReference> ReferenceOf(const QVariant& inValue);
// The pid of the process that owns the bus name on the accessibility bus, 0 when unknown.
int PidOfService(const QString& inService);

// Tests: forget the bus so that the next call looks for it again.
void ForgetAtspiBus();

}  // namespace qvax
