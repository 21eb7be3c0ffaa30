#include "SystemServices/CSIdentity.h"

#include <pwd.h>
#include <unistd.h>

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusVariant>
#include <string>
#include <vector>

#include "CoreFoundation/CFQt.h"

namespace {

constexpr int kHostnamedTimeoutMs = 500;
bool gUseSessionBus = false;

struct PasswordEntry {
  std::string login;
  std::string gecos;
};

PasswordEntry ReadPasswordEntry() {
  PasswordEntry entry;
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd record{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &record, buffer.data(), buffer.size(), &found) == 0 && found) {
    entry.login = found->pw_name ? found->pw_name : "";
    entry.gecos = found->pw_gecos ? found->pw_gecos : "";
  }
  if (entry.login.empty())
    if (const char* user = getenv("USER")) entry.login = user;
  return entry;
}

QString HostnamedProperty(const char* inName) {
  QDBusConnection bus = gUseSessionBus ? QDBusConnection::sessionBus() : QDBusConnection::systemBus();
  if (!bus.isConnected()) return {};
  QDBusInterface properties("org.freedesktop.hostname1", "/org/freedesktop/hostname1",
                            "org.freedesktop.DBus.Properties", bus);
  if (!properties.isValid()) return {};
  properties.setTimeout(kHostnamedTimeoutMs);
  QDBusReply<QDBusVariant> reply = properties.call("Get", "org.freedesktop.hostname1", QString::fromLatin1(inName));
  if (!reply.isValid()) return {};
  return reply.value().variant().toString();
}

}  // namespace

CFStringRef CSCopyUserName(Boolean useShortName) {
  const PasswordEntry entry = ReadPasswordEntry();
  if (!useShortName) {
    const std::string full = entry.gecos.substr(0, entry.gecos.find(','));
    if (!full.empty()) return CFStringCreateWithQString(QString::fromStdString(full));
  }
  return CFStringCreateWithQString(QString::fromStdString(entry.login));
}

CFStringRef CSCopyMachineName() {
  QString name = HostnamedProperty("PrettyHostname");
  if (name.isEmpty()) name = HostnamedProperty("Hostname");
  if (name.isEmpty()) {
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0) name = QString::fromLocal8Bit(host);
  }
  return CFStringCreateWithQString(name);
}

namespace qvservices {
void UseSessionBusForMachineNameForTesting(bool inSessionBus) { gUseSessionBus = inSessionBus; }
}  // namespace qvservices
