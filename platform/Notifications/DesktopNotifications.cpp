#include "Notifications/DesktopNotifications.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

#include "CoreFoundation/CFQt.h"

namespace {

constexpr char kService[] = "org.freedesktop.Notifications";
constexpr char kPath[] = "/org/freedesktop/Notifications";
constexpr char kInterface[] = "org.freedesktop.Notifications";
// The name the server shows as the sender.
constexpr char kApplicationName[] = "Quorvane";

uchar UrgencyOfPriority(SInt32 inPriority) {
  if (inPriority < 0) return 0;
  return inPriority > 0 ? 2 : 1;
}

}  // namespace

void GrowlApplicationBridge::NotifyWithTitle(CFStringRef inTitle, CFStringRef inDescription,
                                             CFStringRef inNotificationName, SInt32 inPriority, bool inIsSticky) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;

  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, "Notify");
  QVariantMap hints;
  hints.insert("urgency", QVariant::fromValue(UrgencyOfPriority(inPriority)));
  if (inNotificationName) hints.insert("x-quorvane-notification", QStringFromCFString(inNotificationName));
  // Servers may read the body as markup; the texts here are plain (macro names, script
  // output), so they are escaped to show exactly as written.
  const QString body = inDescription ? QStringFromCFString(inDescription).toHtmlEscaped() : QString();
  call << QString(kApplicationName) << uint(0) << QString() << (inTitle ? QStringFromCFString(inTitle) : QString())
       << body << QStringList() << hints << int(inIsSticky ? 0 : -1);
  // send() does not wait for the reply, which carries only the server's id for the notification.
  bus.send(call);
}

bool GrowlApplicationBridge::IsGrowlRunning() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  return bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(kService).value();
}
