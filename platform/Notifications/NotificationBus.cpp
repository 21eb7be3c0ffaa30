#include "Notifications/NotificationBus.h"

#include <QDBusMessage>

#include "Notifications/NotificationBusNames.h"
#include "Notifications/NotificationLog.h"

namespace qvnotify {

NotificationBus::NotificationBus(Receiver receiver)
    : mReceiver(std::move(receiver)), mConnection(QDBusConnection::sessionBus()) {}

bool NotificationBus::Connected() {
  if (mConnection.isConnected()) return true;
  if (!mReportedNoBus) {
    mReportedNoBus = true;
    LogNotificationLine(QStringLiteral("No session bus (%1): distributed notifications reach this program only")
                            .arg(mConnection.lastError().message()));
  }
  return false;
}

bool NotificationBus::Listen() {
  if (mListening) return true;
  if (!Connected()) return false;
  mListening = mConnection.connect(QString(), QLatin1String(kNotificationPath), QLatin1String(kNotificationInterface),
                                   QLatin1String(kNotificationSignal), QLatin1String(kNotificationSignature), this,
                                   SLOT(OnPosted(QDBusMessage)));
  if (!mListening)
    LogNotificationLine(QStringLiteral("Could not listen for distributed notifications: %1")
                            .arg(mConnection.lastError().message()));
  return mListening;
}

bool NotificationBus::Send(const QString& name, const QString& object, const QByteArray& userInfo) {
  if (!Connected()) return false;
  QDBusMessage signal = QDBusMessage::createSignal(QLatin1String(kNotificationPath),
                                                   QLatin1String(kNotificationInterface),
                                                   QLatin1String(kNotificationSignal));
  signal << name << object << userInfo;
  const bool sent = mConnection.send(signal);
  if (!sent)
    LogNotificationLine(QStringLiteral("Could not send the distributed notification %1: %2")
                            .arg(name, mConnection.lastError().message()));
  return sent;
}

void NotificationBus::OnPosted(const QDBusMessage& message) {
  // This program's own posts were delivered here when they were posted.
  if (message.service() == mConnection.baseService()) return;
  const QList<QVariant> arguments = message.arguments();
  if (arguments.size() != 3) return;
  mReceiver(message.service(), arguments[0].toString(), arguments[1].toString(), arguments[2].toByteArray());
}

}  // namespace qvnotify
