#include "Accessibility/AtspiConnection.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QLoggingCategory>
#include <chrono>

Q_DECLARE_LOGGING_CATEGORY(lcAccessibility)

namespace qvax {
namespace {

using Clock = std::chrono::steady_clock;
// How long a bus that did not answer is left alone.
constexpr auto kRetryAfter = std::chrono::seconds(10);
const QString kConnectionName = QStringLiteral("qv-accessibility-bus");

struct BusState {
  bool connected = false;
  std::optional<Clock::time_point> failedAt;
};

BusState& State() {
  static BusState state;
  return state;
}

}  // namespace

std::optional<QDBusConnection> AtspiBus() {
  BusState& state = State();
  if (state.connected) {
    QDBusConnection bus(kConnectionName);
    if (bus.isConnected()) return bus;
    state.connected = false;
  }
  if (state.failedAt && Clock::now() - *state.failedAt < kRetryAfter) return std::nullopt;
  QDBusMessage ask = QDBusMessage::createMethodCall("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress");
  const QDBusMessage reply = QDBusConnection::sessionBus().call(ask, QDBus::Block, kAtspiCallTimeoutMs);
  const QString address =
      reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() ? reply.arguments().first().toString() : QString();
  if (address.isEmpty()) {
    qCInfo(lcAccessibility) << "no accessibility bus:" << reply.errorMessage();
    state.failedAt = Clock::now();
    return std::nullopt;
  }
  QDBusConnection bus = QDBusConnection::connectToBus(address, kConnectionName);
  if (!bus.isConnected()) {
    qCInfo(lcAccessibility) << "the accessibility bus does not take a connection:" << bus.lastError().message();
    QDBusConnection::disconnectFromBus(kConnectionName);
    state.failedAt = Clock::now();
    return std::nullopt;
  }
  state.connected = true;
  state.failedAt.reset();
  return bus;
}

void ForgetAtspiBus() {
  if (State().connected) QDBusConnection::disconnectFromBus(kConnectionName);
  State() = BusState();
}

QDBusMessage AtspiCall(const AtspiReference& inObject, const char* inInterface, const char* inMethod,
                       const QList<QVariant>& inArguments) {
  const std::optional<QDBusConnection> bus = AtspiBus();
  QDBusMessage call = QDBusMessage::createMethodCall(inObject.service, inObject.path, inInterface, inMethod);
  if (!bus || inObject.IsNull()) return call.createErrorReply(QDBusError::Disconnected, "no accessibility bus");
  call.setArguments(inArguments);
  return bus->call(call, QDBus::Block, kAtspiCallTimeoutMs);
}

QVariant AtspiProperty(const AtspiReference& inObject, const char* inInterface, const char* inName) {
  const QDBusMessage reply = AtspiCall(inObject, "org.freedesktop.DBus.Properties", "Get",
                                       {QString::fromLatin1(inInterface), QString::fromLatin1(inName)});
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
  return reply.arguments().first().value<QDBusVariant>().variant();
}

std::optional<AtspiReference> ReferenceOf(const QVariant& inValue) {
  if (!inValue.canConvert<QDBusArgument>()) return std::nullopt;
  const QDBusArgument argument = inValue.value<QDBusArgument>();
  if (argument.currentType() != QDBusArgument::StructureType) return std::nullopt;
  AtspiReference reference;
  QDBusObjectPath path;
  argument.beginStructure();
  argument >> reference.service >> path;
  argument.endStructure();
  reference.path = path.path();
  return reference;
}

int PidOfService(const QString& inService) {
  const AtspiReference bus{"org.freedesktop.DBus", "/org/freedesktop/DBus"};
  const QDBusMessage reply = AtspiCall(bus, "org.freedesktop.DBus", "GetConnectionUnixProcessID", {inService});
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return 0;
  return int(reply.arguments().first().toUInt());
}

}  // namespace qvax
