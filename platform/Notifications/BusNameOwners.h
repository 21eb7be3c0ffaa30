// Which connection owns a well-known bus name, kept current from the bus daemon's owner-change
// signals (asked once, asynchronously, when the name is first watched), so that a check at
// delivery never waits on the bus.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <functional>
#include <map>

class QDBusServiceWatcher;

namespace qvnotify {

class BusNameOwners : public QObject {
 public:
  explicit BusNameOwners(QDBusConnection connection);

  // Starts following the name; watching it again does nothing.
  void Watch(const QString& name);
  // Whether the connection with that unique name owns the well-known name now.
  bool IsOwnedBy(const QString& name, const QString& uniqueName) const;
  // Told after each change of a watched name's owner, with the new owner ("" for none).
  void SetOwnerChangeHandler(std::function<void(const QString& name, const QString& newOwner)> handler) {
    mOwnerChanged = std::move(handler);
  }

 private:
  QDBusConnection mConnection;
  QDBusServiceWatcher* mWatcher = nullptr;
  std::map<QString, QString> mOwners;  // well-known name -> unique name, "" while none
  std::function<void(const QString&, const QString&)> mOwnerChanged;
};

}  // namespace qvnotify
