#include "Notifications/DesktopNotifications.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QSet>
#include <QStringList>
#include <QVariantMap>

#include "CoreFoundation/CFArray.h"
#include "CoreFoundation/CFNumber.h"
#include "CoreFoundation/CFQt.h"
#include "Notifications/NotificationLog.h"

namespace {

constexpr char kService[] = "org.freedesktop.Notifications";
constexpr char kPath[] = "/org/freedesktop/Notifications";
constexpr char kInterface[] = "org.freedesktop.Notifications";
// The name the server shows as the sender.
constexpr char kApplicationName[] = "Quorvane";

// What the registration ticket allows: the names it lists and those shown by default.
struct Registration {
  QString applicationName = kApplicationName;
  bool hasTicket = false;
  QSet<QString> all, shown, refusalsLogged;
};

Registration& TheRegistration() {
  static Registration sRegistration;
  return sRegistration;
}

QStringList NamesIn(CFDictionaryRef inTicket, CFStringRef inKey, const QStringList& inIndexed) {
  QStringList names;
  CFTypeRef value = CFDictionaryGetValue(inTicket, inKey);
  if (!value || CFGetTypeID(value) != CFArrayGetTypeID()) return names;
  auto* array = static_cast<CFArrayRef>(value);
  for (CFIndex i = 0; i < CFArrayGetCount(array); ++i) {
    CFTypeRef item = CFArrayGetValueAtIndex(array, i);
    if (item && CFGetTypeID(item) == CFStringGetTypeID()) {
      names << QStringFromCFString(static_cast<CFStringRef>(item));
    } else if (item && CFGetTypeID(item) == CFNumberGetTypeID()) {
      int index = -1;
      if (CFNumberGetValue(static_cast<CFNumberRef>(item), kCFNumberIntType, &index) && index >= 0 &&
          index < inIndexed.size())
        names << inIndexed[index];
    }
  }
  return names;
}

uchar UrgencyOfPriority(SInt32 inPriority) {
  if (inPriority < 0) return 0;
  return inPriority > 0 ? 2 : 1;
}

}  // namespace

void GrowlApplicationBridge::SetGrowlDelegate(const GrowlDelegate* inDelegate) {
  Registration& registration = TheRegistration();
  registration = Registration();
  if (!inDelegate) return;
  if (CFStringRef name = inDelegate->ApplicationNameForGrowl()) registration.applicationName = QStringFromCFString(name);
  CFDictionaryRef ticket = inDelegate->CopyRegistrationDictionaryForGrowl();
  if (!ticket) {
    qvnotify::LogNotificationLine("no desktop-notification ticket: every notification is shown");
    return;
  }
  const QStringList all = NamesIn(ticket, CFSTR("AllNotifications"), {});
  const QStringList shown = NamesIn(ticket, CFSTR("DefaultNotifications"), all);
  CFRelease(ticket);
  registration.hasTicket = true;
  registration.all = QSet<QString>(all.begin(), all.end());
  registration.shown = QSet<QString>(shown.begin(), shown.end());
}

void GrowlApplicationBridge::NotifyWithTitle(CFStringRef inTitle, CFStringRef inDescription,
                                             CFStringRef inNotificationName, SInt32 inPriority, bool inIsSticky) {
  Registration& registration = TheRegistration();
  if (registration.hasTicket) {
    const QString name = inNotificationName ? QStringFromCFString(inNotificationName) : QString();
    if (!registration.all.contains(name)) {
      // Said once per name: a program's own mistake, not news at every post.
      if (!registration.refusalsLogged.contains(name)) {
        registration.refusalsLogged.insert(name);
        qvnotify::LogNotificationLine(QString("the desktop notification \"%1\" is not in the ticket: not shown").arg(name));
      }
      return;
    }
    if (!registration.shown.contains(name)) return;
  }
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;

  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, "Notify");
  QVariantMap hints;
  hints.insert("urgency", QVariant::fromValue(UrgencyOfPriority(inPriority)));
  if (inNotificationName) hints.insert("x-quorvane-notification", QStringFromCFString(inNotificationName));
  // Servers may read the body as markup; the texts here are plain (macro names, script
  // output), so they are escaped to show exactly as written.
  const QString body = inDescription ? QStringFromCFString(inDescription).toHtmlEscaped() : QString();
  call << registration.applicationName << uint(0) << QString() << (inTitle ? QStringFromCFString(inTitle) : QString())
       << body << QStringList() << hints << int(inIsSticky ? 0 : -1);
  // send() does not wait for the reply, which carries only the server's id for the notification.
  bus.send(call);
}

bool GrowlApplicationBridge::IsGrowlRunning() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  return bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(kService).value();
}
