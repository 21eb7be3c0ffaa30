// The other program of the cross-process notification tests.
//
//   qv_notify_helper observe <last name> [<name>...]
//       observes the names and the last name, prints "ready" once the bus knows it listens,
//       then one line "got <name> <user info>" per notification; exits after the last name.
//   qv_notify_helper post <name>[:<key>=<value>[,<key>=<value>...]]...
//       posts each notification (string values), prints "posted <its unique bus name>" once
//       the bus has them all, and stays connected until its standard input closes, so that the receiver can still
//       ask the bus who sent them.
//   qv_notify_helper post-raw <name> <object> <user-info bytes, "-" for none, "@<file>" for a file's>...
//       sends the notification signal itself, without the centre's encoding.
//   qv_notify_helper listen-raw <last name>
//       prints "signal <name>" for every notification signal on the bus, whoever sent it and
//       whatever its name, until the last name.
//
// Every mode gives up after 10 seconds with status 3.
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "CoreFoundation/CFQt.h"
#include "XCAF/XLogMessageHandler.h"
#include "Notifications/NotificationBusNames.h"
#include "XCAF/XNotificationCenter.h"

namespace {

void PrintLine(const QString& line) {
  std::printf("%s\n", line.toUtf8().constData());
  std::fflush(stdout);
}

// Every message this connection sent before the answer has been handled by the bus daemon.
void RoundTripToBus() {
  QDBusConnection::sessionBus().call(
      QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.Peer",
                                     "Ping"),
      QDBus::Block);
}

QString Describe(CFDictionaryRef userInfo) {
  if (!userInfo) return "-";
  const size_t count = size_t(CFDictionaryGetCount(userInfo));
  std::vector<const void*> keys(count), values(count);
  CFDictionaryGetKeysAndValues(userInfo, keys.data(), values.data());
  QStringList pairs;
  for (size_t i = 0; i < count; ++i) {
    CFStringRef description = CFGetTypeID(values[i]) == CFStringGetTypeID()
                                  ? static_cast<CFStringRef>(CFRetain(values[i]))
                                  : CFCopyDescription(values[i]);
    pairs << QStringFromCFString(static_cast<CFStringRef>(keys[i])) + "=" + QStringFromCFString(description);
    CFRelease(description);
  }
  pairs.sort();
  return pairs.join(",");
}

class Observer : public XNotificationCenter {
 public:
  explicit Observer(QString last) : mLast(std::move(last)) {}
  void HandleNotification(CFStringRef name, CFDictionaryRef userInfo) override {
    const QString text = QStringFromCFString(name);
    PrintLine("got " + text + " " + Describe(userInfo));
    if (text == mLast) QCoreApplication::exit(0);
  }

 private:
  QString mLast;
};

class RawListener : public QObject {
  Q_OBJECT

 public:
  explicit RawListener(QString last) : mLast(std::move(last)) {
    QDBusConnection::sessionBus().connect(QString(), qvnotify::kNotificationPath, qvnotify::kNotificationInterface,
                                          qvnotify::kNotificationSignal, this, SLOT(OnPosted(QDBusMessage)));
  }

 private slots:
  void OnPosted(const QDBusMessage& message) {
    const QString name = message.arguments().value(0).toString();
    PrintLine("signal " + name);
    if (name == mLast) QCoreApplication::exit(0);
  }

 private:
  QString mLast;
};

CFDictionaryRef CreateUserInfo(const QString& pairs) {
  CFMutableDictionaryRef userInfo =
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  for (const QString& pair : pairs.split(',', Qt::SkipEmptyParts)) {
    const qsizetype equals = pair.indexOf('=');
    CFStringRef key = CFStringCreateWithQString(pair.left(equals));
    CFStringRef value = CFStringCreateWithQString(equals < 0 ? QString() : pair.mid(equals + 1));
    CFDictionarySetValue(userInfo, key, value);
    CFRelease(key);
    CFRelease(value);
  }
  return userInfo;
}

void WaitForInputToClose() {
  char buffer[64];
  while (read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
  }
}

int Post(const QStringList& notifications) {
  for (const QString& notification : notifications) {
    const qsizetype colon = notification.indexOf(':');
    CFStringRef name = CFStringCreateWithQString(notification.left(colon));
    CFDictionaryRef userInfo = colon < 0 ? nullptr : CreateUserInfo(notification.mid(colon + 1));
    XNotificationCenter::PostNotification(name, userInfo, true);
    CFRelease(name);
    if (userInfo) CFRelease(userInfo);
  }
  RoundTripToBus();
  PrintLine("posted " + QDBusConnection::sessionBus().baseService());
  WaitForInputToClose();
  return 0;
}

QByteArray RawUserInfo(const QString& argument) {
  if (argument == "-") return QByteArray();
  if (!argument.startsWith('@')) return argument.toUtf8();
  QFile file(argument.mid(1));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int PostRaw(const QStringList& triples) {
  for (qsizetype i = 0; i + 2 < triples.size(); i += 3) {
    QDBusMessage signal = QDBusMessage::createSignal(qvnotify::kNotificationPath, qvnotify::kNotificationInterface,
                                                     qvnotify::kNotificationSignal);
    signal << triples[i] << triples[i + 1] << RawUserInfo(triples[i + 2]);
    QDBusConnection::sessionBus().send(signal);
  }
  RoundTripToBus();
  PrintLine("posted " + QDBusConnection::sessionBus().baseService());
  WaitForInputToClose();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  XInstallLogMessageHandler();
  QCoreApplication app(argc, argv);
  QStringList arguments = app.arguments().mid(1);
  if (arguments.isEmpty()) return 2;
  // A bound for every mode, also while blocked on standard input.
  signal(SIGALRM, [](int) { _exit(3); });
  alarm(10);
  const QString mode = arguments.takeFirst();
  if (mode == "post") return Post(arguments);
  // The same, from the connection that owns the well-known name given first.
  if (mode == "post-owning") {
    if (arguments.isEmpty() || !QDBusConnection::sessionBus().registerService(arguments.takeFirst())) return 4;
    return Post(arguments);
  }
  if (mode == "post-raw") return PostRaw(arguments);
  if (arguments.isEmpty()) return 2;
  if (mode == "listen-raw") {
    RawListener listener(arguments.first());
    RoundTripToBus();
    PrintLine("ready");
    return app.exec();
  }
  if (mode != "observe") return 2;

  Observer observer(arguments.first());
  for (const QString& name : arguments) {
    CFStringRef cfName = CFStringCreateWithQString(name);
    observer.AddObserver(cfName);
    CFRelease(cfName);
  }
  RoundTripToBus();
  PrintLine("ready");
  return app.exec();
}

#include "NotifyHelper.moc"
