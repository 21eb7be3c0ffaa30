// The session-bus side of the distributed centre: sends the notification signal and hands on
// every one that other programs send.
#pragma once

#include <QByteArray>
#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <functional>

class QDBusMessage;

namespace qvnotify {

class NotificationBus : public QObject {
  Q_OBJECT

 public:
  using Receiver = std::function<void(const QString& sender, const QString& name, const QString& object,
                                      const QByteArray& userInfo)>;
  explicit NotificationBus(Receiver receiver);

  // Subscribes on the first call; false without a session bus (reported once).
  bool Listen();
  bool Send(const QString& name, const QString& object, const QByteArray& userInfo);
  QDBusConnection Connection() const { return mConnection; }

 private slots:
  void OnPosted(const QDBusMessage& message);

 private:
  bool Connected();

  Receiver mReceiver;
  QDBusConnection mConnection;
  bool mListening = false;
  bool mReportedNoBus = false;
};

}  // namespace qvnotify
