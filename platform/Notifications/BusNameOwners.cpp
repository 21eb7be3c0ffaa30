#include "Notifications/BusNameOwners.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>

namespace qvnotify {

BusNameOwners::BusNameOwners(QDBusConnection connection) : mConnection(std::move(connection)) {
  mWatcher = new QDBusServiceWatcher(this);
  mWatcher->setConnection(mConnection);
  mWatcher->setWatchMode(QDBusServiceWatcher::WatchForOwnerChange);
  connect(mWatcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
          [this](const QString& name, const QString&, const QString& newOwner) {
            if (!mOwners.count(name)) return;
            mOwners[name] = newOwner;
            if (mOwnerChanged) mOwnerChanged(name, newOwner);
          });
}

void BusNameOwners::Watch(const QString& name) {
  if (mOwners.count(name)) return;
  mOwners[name] = QString();
  mWatcher->addWatchedService(name);
  QDBusMessage question =
      QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                     QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetNameOwner"));
  question << name;
  auto* pending = new QDBusPendingCallWatcher(mConnection.asyncCall(question), this);
  connect(pending, &QDBusPendingCallWatcher::finished, this, [this, name](QDBusPendingCallWatcher* finished) {
    finished->deleteLater();
    const QDBusPendingReply<QString> reply = *finished;
    // An owner change seen meanwhile is newer than this answer.
    if (!reply.isError() && mOwners[name].isEmpty()) mOwners[name] = reply.value();
  });
}

bool BusNameOwners::IsOwnedBy(const QString& name, const QString& uniqueName) const {
  const auto found = mOwners.find(name);
  return found != mOwners.end() && !found->second.isEmpty() && found->second == uniqueName;
}

}  // namespace qvnotify
