// Support for the distributed-notification tests: names no other test process uses, turning
// the main loop, the helper program, and a private bus that admits every user.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "support/EventLoopWaits.h"
#include "CFMethods/CFContainer.h"
#include "CoreFoundation/CFQt.h"
#include "XCAF/XNotificationCenter.h"
#include "support/XLogTestSupport.h"

// Readable failures: gtest prints QStringList elements through this.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

// A private home for the log; delivery runs on the test program's application object.
class NotificationTest : public XLogTest {};

// ctest runs the test programs side by side on one session bus.
inline QString UniqueNotificationName(const QString& base) {
  static int counter = 0;
  return QStringLiteral("%1_%2_%3").arg(base).arg(getpid()).arg(++counter);
}

inline CFCS CFName(const QString& name) { return CFCS(CFStringCreateWithQString(name)); }

// Once the bus daemon answers, it has handled everything this program sent before (such as
// the subscription of a new observer).
inline void RoundTripToBus(QDBusConnection connection = QDBusConnection::sessionBus()) {
  connection.call(QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                 "org.freedesktop.DBus.Peer", "Ping"),
                  QDBus::Block);
}

struct ReceivedNotification {
  QString name;
  CFContainer<CFDictionaryRef> userInfo;

  QString Value(const char* key) const {
    if (!userInfo.Get()) return QString();
    CFCS cfKey(CFStringCreateWithCString(nullptr, key, kCFStringEncodingUTF8));
    auto value = static_cast<CFStringRef>(CFDictionaryGetValue(userInfo.Get(), cfKey.Get()));
    return value && CFGetTypeID(value) == CFStringGetTypeID() ? QStringFromCFString(value) : QString();
  }
};

class RecordingObserver : public XNotificationCenter {
 public:
  void HandleNotification(CFStringRef name, CFDictionaryRef userInfo) override {
    if (userInfo) CFRetain(userInfo);
    mReceived.push_back({QStringFromCFString(name), CFContainer<CFDictionaryRef>(userInfo)});
  }
  void Observe(const QString& name) { AddObserver(CFName(name).Get()); }

  QStringList Names() const {
    QStringList names;
    for (const ReceivedNotification& r : mReceived) names << r.name;
    return names;
  }
  QStringList Registered() const {
    QStringList names;
    for (CFIndex i = 0; i < CFArrayGetCount(mRegistered); ++i)
      names << QStringFromCFString(static_cast<CFStringRef>(CFArrayGetValueAtIndex(mRegistered, i)));
    return names;
  }

  std::vector<ReceivedNotification> mReceived;
};

inline void Post(const QString& name, CFDictionaryRef userInfo = nullptr) {
  XNotificationCenter::PostNotification(CFName(name).Get(), userInfo, true);
}

inline CFDictionaryRef CreateStringDictionary(const char* key, const char* value) {
  CFMutableDictionaryRef dictionary =
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  CFCS cfKey(CFStringCreateWithCString(nullptr, key, kCFStringEncodingUTF8));
  CFCS cfValue(CFStringCreateWithCString(nullptr, value, kCFStringEncodingUTF8));
  CFDictionarySetValue(dictionary, cfKey.Get(), cfValue.Get());
  return dictionary;
}

// qv_notify_helper, run as a child of the test; waits are blocking (this is only the test).
class NotifyHelper {
 public:
  // prefix: programs put before the helper, such as setpriv and its options.
  NotifyHelper(const QStringList& arguments, const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
               const QStringList& prefix = {}) {
    const QString helper = QFileInfo(QFileInfo("/proc/self/exe").symLinkTarget()).dir().filePath("qv_notify_helper");
    mProcess.setProcessEnvironment(environment);
    mProcess.start(prefix.isEmpty() ? helper : prefix.first(),
                   prefix.isEmpty() ? arguments : prefix.mid(1) + QStringList{helper} + arguments);
    mStarted = mProcess.waitForStarted(5000);
  }
  ~NotifyHelper() {
    mProcess.closeWriteChannel();
    if (!mProcess.waitForFinished(5000)) {
      mProcess.kill();
      mProcess.waitForFinished(1000);
    }
  }

  // The first line of standard output that starts with the prefix; empty after the time-out.
  QString WaitForLine(const QString& prefix, int timeoutMs = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
      while (mProcess.canReadLine()) {
        const QString line = QString::fromUtf8(mProcess.readLine()).trimmed();
        mLines << line;
        if (line.startsWith(prefix)) return line;
      }
      if (!mProcess.waitForReadyRead(100) && mProcess.state() == QProcess::NotRunning) break;
    }
    return QString();
  }
  // Every line so far and to the end, once the helper has exited.
  QStringList FinishAndReadLines(int timeoutMs = 5000) {
    mProcess.closeWriteChannel();
    mProcess.waitForFinished(timeoutMs);
    for (const QByteArray& line : mProcess.readAllStandardOutput().split('\n'))
      if (!line.trimmed().isEmpty()) mLines << QString::fromUtf8(line).trimmed();
    return mLines;
  }
  QString ErrorOutput() { return QString::fromUtf8(mProcess.readAllStandardError()); }
  void CloseInput() { mProcess.closeWriteChannel(); }
  bool Started() const { return mStarted; }
  qint64 ProcessId() const { return mProcess.processId(); }
  QProcess& Process() { return mProcess; }

 private:
  QProcess mProcess;
  QStringList mLines;
  bool mStarted = false;
};

// A session bus of its own whose policy admits every user, so that a helper running as
// another user can post on it.
class BusForEveryUser {
 public:
  BusForEveryUser() {
    const QString config = mFolder.filePath("bus.conf");
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)");
    file.close();
    mDaemon.start("dbus-daemon", {"--config-file=" + config, "--nofork", "--print-address=1"});
    if (mDaemon.waitForStarted(5000) && mDaemon.waitForReadyRead(5000))
      mAddress = QString::fromUtf8(mDaemon.readLine()).trimmed();
  }
  ~BusForEveryUser() {
    mDaemon.kill();
    mDaemon.waitForFinished(2000);
  }
  QString Address() const { return mAddress; }
  qint64 DaemonProcessId() const { return mDaemon.processId(); }
  QProcessEnvironment Environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DBUS_SESSION_BUS_ADDRESS", mAddress);
    environment.insert("HOME", mFolder.path());
    environment.insert("XDG_STATE_HOME", mFolder.filePath("state"));
    environment.insert("XDG_CONFIG_HOME", mFolder.filePath("config"));
    return environment;
  }

 private:
  QTemporaryDir mFolder;
  QProcess mDaemon;
  QString mAddress;
};
