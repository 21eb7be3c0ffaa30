#include "SystemServices/ApplicationActivation.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantMap>

namespace qvservices {

namespace {

bool IsBusNameElement(const std::string& inElement) {
  if (inElement.empty() || (inElement[0] >= '0' && inElement[0] <= '9')) return false;
  for (char c : inElement)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
      return false;
  return true;
}

}  // namespace

std::string BusNameOfDesktopId(const std::string& inDesktopId) {
  static const std::string kSuffix = ".desktop";
  if (inDesktopId.size() <= kSuffix.size() || inDesktopId.compare(inDesktopId.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0)
    return "";
  const std::string name = inDesktopId.substr(0, inDesktopId.size() - kSuffix.size());
  if (name.size() > 255) return "";
  int elements = 0;
  size_t start = 0;
  while (true) {
    const size_t dot = name.find('.', start);
    if (!IsBusNameElement(name.substr(start, dot == std::string::npos ? std::string::npos : dot - start))) return "";
    ++elements;
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return elements >= 2 ? name : "";
}

bool ActivateApplicationOverBus(const std::string& inDesktopId) {
  const std::string name = BusNameOfDesktopId(inDesktopId);
  if (name.empty()) return false;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  QString path = QStringLiteral("/") + QString::fromStdString(name);
  path.replace(QLatin1Char('.'), QLatin1Char('/')).replace(QLatin1Char('-'), QLatin1Char('_'));
  QDBusMessage call = QDBusMessage::createMethodCall(QString::fromStdString(name), path,
                                                     QStringLiteral("org.freedesktop.Application"),
                                                     QStringLiteral("Activate"));
  call << QVariantMap();  // no platform data
  call.setAutoStartService(true);
  return bus.send(call);
}

}  // namespace qvservices
