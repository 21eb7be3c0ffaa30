#include "SystemServices/FileManagerRequests.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QUrl>

namespace qvservices {

namespace {

bool CallFileManager(const char* inMethod, const std::vector<std::string>& inPaths) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  QStringList uris;
  for (const std::string& path : inPaths)
    uris << QUrl::fromLocalFile(QString::fromStdString(path)).toString(QUrl::FullyEncoded);
  QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
                                                     QStringLiteral("/org/freedesktop/FileManager1"),
                                                     QStringLiteral("org.freedesktop.FileManager1"),
                                                     QString::fromLatin1(inMethod));
  call << uris << QString();  // no startup notification id
  call.setAutoStartService(true);
  return bus.send(call);
}

}  // namespace

bool ShowItemsInFileManager(const std::vector<std::string>& inPaths) { return CallFileManager("ShowItems", inPaths); }

bool ShowItemPropertiesInFileManager(const std::vector<std::string>& inPaths) {
  return CallFileManager("ShowItemProperties", inPaths);
}

}  // namespace qvservices
