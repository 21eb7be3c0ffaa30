#include "SystemServices/SystemCommands.h"

#include <stdlib.h>

#include <QDBusArgument>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QLoggingCategory>
#include <QMap>
#include <QVariantMap>

#include "SystemServices/ServiceBuses.h"

Q_LOGGING_CATEGORY(lcSystemCommands, "qv.systemcommands")

using InterfaceProperties = QMap<QString, QVariantMap>;
using ManagedObjects = QMap<QDBusObjectPath, InterfaceProperties>;
Q_DECLARE_METATYPE(InterfaceProperties)
Q_DECLARE_METATYPE(ManagedObjects)

namespace qvservices {

namespace {

const QString kLogind = QStringLiteral("org.freedesktop.login1");
const QString kLogindPath = QStringLiteral("/org/freedesktop/login1");
const QString kLogindManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kScreenSaver = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kUDisks = QStringLiteral("org.freedesktop.UDisks2");
const QString kUDisksDrive = QStringLiteral("org.freedesktop.UDisks2.Drive");
// Bounded, so that a hung service never keeps an answer pending for long.
constexpr int kReplyTimeoutMs = 5000;

QString gBacklightFolder = QStringLiteral("/sys/class/backlight");

// A number alone in a small file, as sysfs gives them.
qlonglong ReadNumber(const QString& inPath, bool* outOk) {
  QFile file(inPath);
  *outOk = false;
  if (!file.open(QIODevice::ReadOnly)) return 0;
  return QString::fromLatin1(file.read(64)).trimmed().toLongLong(outOk);
}


bool HasOwner(QDBusConnection& inBus, const QString& inService) {
  if (!inBus.isConnected() || !inBus.interface()) return false;
  const QDBusReply<bool> registered = inBus.interface()->isServiceRegistered(inService);
  return registered.isValid() && registered.value();
}

// Sends the call; an error answer is logged with what was asked.
void SendLogged(QDBusConnection& inBus, const QDBusMessage& inCall, const char* inWhat) {
  QDBusPendingCallWatcher* watcher = new QDBusPendingCallWatcher(inBus.asyncCall(inCall, kReplyTimeoutMs));
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [watcher, inWhat] {
    if (watcher->isError())
      qCWarning(lcSystemCommands, "%s refused: %s", inWhat, qPrintable(watcher->error().message().left(200)));
    watcher->deleteLater();
  });
}

void RegisterTypes() {
  static bool sRegistered = false;
  if (sRegistered) return;
  sRegistered = true;
  qDBusRegisterMetaType<InterfaceProperties>();
  qDBusRegisterMetaType<ManagedObjects>();
}

// Optical drives that can eject: those holding a disc first; when none does, the empty ones,
// whose trays open.
QList<QDBusObjectPath> DrivesToEject(const ManagedObjects& inObjects) {
  QList<QDBusObjectPath> withMedia, empty;
  for (auto it = inObjects.begin(); it != inObjects.end(); ++it) {
    if (!it.value().contains(kUDisksDrive)) continue;
    const QVariantMap drive = it.value().value(kUDisksDrive);
    if (!drive.value(QStringLiteral("Ejectable")).toBool()) continue;
    bool optical = false;
    for (const QString& media : drive.value(QStringLiteral("MediaCompatibility")).toStringList())
      if (media.startsWith(QLatin1String("optical"))) optical = true;
    if (!optical) continue;
    (drive.value(QStringLiteral("MediaAvailable")).toBool() ? withMedia : empty).append(it.key());
  }
  return withMedia.isEmpty() ? empty : withMedia;
}

void EjectOpticalDrives(QDBusConnection inBus) {
  RegisterTypes();
  QDBusMessage query = QDBusMessage::createMethodCall(kUDisks, QStringLiteral("/org/freedesktop/UDisks2"),
                                                      QStringLiteral("org.freedesktop.DBus.ObjectManager"),
                                                      QStringLiteral("GetManagedObjects"));
  QDBusPendingCallWatcher* watcher = new QDBusPendingCallWatcher(inBus.asyncCall(query, kReplyTimeoutMs));
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [watcher, inBus]() mutable {
    QDBusPendingReply<ManagedObjects> reply = *watcher;
    watcher->deleteLater();
    if (reply.isError()) {
      qCWarning(lcSystemCommands, "UDisks2 did not list its drives: %s", qPrintable(reply.error().message().left(200)));
      return;
    }
    const QList<QDBusObjectPath> drives = DrivesToEject(reply.value());
    if (drives.isEmpty()) qCInfo(lcSystemCommands, "No optical drive to eject");
    for (const QDBusObjectPath& drive : drives) {
      QDBusMessage eject = QDBusMessage::createMethodCall(kUDisks, drive.path(), kUDisksDrive, QStringLiteral("Eject"));
      eject << QVariantMap();
      SendLogged(inBus, eject, "Eject");
    }
  });
}

QString SessionId() {
  const char* id = getenv("XDG_SESSION_ID");
  // logind takes "auto" for the session of the caller.
  return id && *id ? QString::fromUtf8(id) : QStringLiteral("auto");
}

}  // namespace

SystemCommandRequest RequestSystemCommand(SystemCommand inCommand) {
  SystemCommandRequest request;
  QDBusConnection bus = inCommand == SystemCommand::StartScreenSaver ? ServicesSessionBus() : ServicesSystemBus();
  const QString service = inCommand == SystemCommand::StartScreenSaver   ? kScreenSaver
                          : inCommand == SystemCommand::EjectOpticalMedia ? kUDisks
                                                                          : kLogind;
  request.service = service.toStdString();
  if (!HasOwner(bus, service)) {
    request.problem = request.service + " does not answer on the bus";
    return request;
  }
  auto manager = [&](const char* inMethod) {
    return QDBusMessage::createMethodCall(kLogind, kLogindPath, kLogindManager, QString::fromLatin1(inMethod));
  };
  switch (inCommand) {
    case SystemCommand::Suspend:
    case SystemCommand::Reboot:
    case SystemCommand::PowerOff: {
      const char* method = inCommand == SystemCommand::Suspend ? "Suspend" : inCommand == SystemCommand::Reboot ? "Reboot" : "PowerOff";
      QDBusMessage call = manager(method);
      call << true;  // interactive
      SendLogged(bus, call, method);
      break;
    }
    case SystemCommand::LogOut: {
      QDBusMessage call = manager("TerminateSession");
      call << SessionId();
      SendLogged(bus, call, "TerminateSession");
      break;
    }
    case SystemCommand::StartScreenSaver: {
      QDBusMessage call = QDBusMessage::createMethodCall(kScreenSaver, QStringLiteral("/org/freedesktop/ScreenSaver"),
                                                         kScreenSaver, QStringLiteral("SetActive"));
      call << true;
      SendLogged(bus, call, "SetActive");
      break;
    }
    case SystemCommand::EjectOpticalMedia:
      EjectOpticalDrives(bus);
      break;
  }
  request.sent = true;
  return request;
}

SystemCommandRequest RequestSwitchToUser(const std::string& inLogin) {
  SystemCommandRequest request;
  const QString service = QStringLiteral("org.freedesktop.DisplayManager");
  request.service = service.toStdString();
  QDBusConnection bus = ServicesSystemBus();
  if (!HasOwner(bus, service)) {
    request.problem = request.service + " does not answer on the bus";
    return request;
  }
  const char* seat = getenv("XDG_SEAT_PATH");
  const QString path = seat && *seat ? QString::fromUtf8(seat) : QStringLiteral("/org/freedesktop/DisplayManager/Seat0");
  QDBusMessage call =
      QDBusMessage::createMethodCall(service, path, QStringLiteral("org.freedesktop.DisplayManager.Seat"), QStringLiteral("SwitchToUser"));
  call << QString::fromStdString(inLogin) << QString();  // the user's own default session
  SendLogged(bus, call, "SwitchToUser");
  request.sent = true;
  return request;
}

SystemCommandRequest RequestBrightnessStep(double inStep) {
  SystemCommandRequest request;
  request.service = kLogind.toStdString();
  const QDir folder(gBacklightFolder);
  const QStringList devices = folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  bool currentOk = false, maximumOk = false;
  qlonglong current = 0, maximum = 0;
  if (!devices.isEmpty()) {
    current = ReadNumber(folder.filePath(devices.front() + QStringLiteral("/brightness")), &currentOk);
    maximum = ReadNumber(folder.filePath(devices.front() + QStringLiteral("/max_brightness")), &maximumOk);
  }
  if (!currentOk || !maximumOk || maximum <= 0) {
    request.problem = "no backlight can be read";
    return request;
  }
  QDBusConnection bus = ServicesSystemBus();
  if (!HasOwner(bus, kLogind)) {
    request.problem = request.service + " does not answer on the bus";
    return request;
  }
  const qlonglong wanted = std::clamp<qlonglong>(current + std::llround(inStep * maximum), 0, maximum);
  QDBusMessage call = QDBusMessage::createMethodCall(kLogind, QStringLiteral("/org/freedesktop/login1/session/auto"),
                                                     QStringLiteral("org.freedesktop.login1.Session"),
                                                     QStringLiteral("SetBrightness"));
  call << QStringLiteral("backlight") << devices.front() << static_cast<uint>(wanted);
  SendLogged(bus, call, "SetBrightness");
  request.sent = true;
  return request;
}

void UseBacklightFolderForTesting(const std::string& inFolder) {
  gBacklightFolder = inFolder.empty() ? QStringLiteral("/sys/class/backlight") : QString::fromStdString(inFolder);
}

}  // namespace qvservices
