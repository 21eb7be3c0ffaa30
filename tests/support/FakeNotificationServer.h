// The desktop's notification server for tests, played by a second connection to the private
// session bus: it records every Notify call's arguments and answers with an id.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QVariantList>
#include <vector>

class FakeNotificationServer : public QDBusVirtualObject {
 public:
  FakeNotificationServer() : mConnection(QDBusConnection::connectToBus(QDBusConnection::SessionBus, "fake-notifications")) {
    mRegistered = mConnection.registerService("org.freedesktop.Notifications") &&
                  mConnection.registerVirtualObject("/org/freedesktop/Notifications", this);
  }
  ~FakeNotificationServer() override {
    mConnection.unregisterObject("/org/freedesktop/Notifications");
    mConnection.unregisterService("org.freedesktop.Notifications");
    QDBusConnection::disconnectFromBus("fake-notifications");
  }
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.member() == "Notify") {
      mCalls.push_back(message.arguments());
      connection.send(message.createReply(QVariantList{uint(mCalls.size())}));
    }
    return true;
  }
  QString introspect(const QString&) const override { return QString(); }

  bool mRegistered = false;
  std::vector<QVariantList> mCalls;

 private:
  QDBusConnection mConnection;
};
