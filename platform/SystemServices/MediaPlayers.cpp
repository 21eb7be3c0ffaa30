#include "SystemServices/MediaPlayers.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QDBusVariant>
#include <QLoggingCategory>
#include <algorithm>

#include "SystemServices/ServiceBuses.h"

Q_LOGGING_CATEGORY(lcMediaPlayers, "qv.mediaplayers")

namespace qvservices {

namespace {

const QString kPrefix = QStringLiteral("org.mpris.MediaPlayer2.");
const QString kPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kPlaylists = QStringLiteral("org.mpris.MediaPlayer2.Playlists");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
constexpr int kReplyTimeoutMs = 3000;

QDBusConnection Bus() { return ServicesSessionBus(); }

QDBusMessage Call(const std::string& inPlayer, const QString& inInterface, const QString& inMethod) {
  return QDBusMessage::createMethodCall(QString::fromStdString(inPlayer), kPath, inInterface, inMethod);
}

// Sends the call; inAnswer gets the reply when there is one, an error is logged.
bool Send(const QDBusMessage& inCall, std::function<void(const QDBusMessage&)> inAnswer = {}) {
  QDBusConnection bus = Bus();
  if (!bus.isConnected() || inCall.service().isEmpty()) return false;
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(inCall, kReplyTimeoutMs));
  const QString what = inCall.member();
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [watcher, what, inAnswer] {
    watcher->deleteLater();
    const QDBusMessage reply = watcher->reply();
    if (reply.type() == QDBusMessage::ErrorMessage) {
      qCWarning(lcMediaPlayers, "%s refused: %s", qPrintable(what), qPrintable(reply.errorMessage().left(200)));
      return;
    }
    if (inAnswer) inAnswer(reply);
  });
  return true;
}

bool SetProperty(const std::string& inPlayer, const char* inName, const QVariant& inValue) {
  QDBusMessage call = Call(inPlayer, kProperties, QStringLiteral("Set"));
  call << kPlayer << QString::fromLatin1(inName) << QVariant::fromValue(QDBusVariant(inValue));
  return Send(call);
}

}  // namespace

std::string FindMediaPlayer(const std::string& inPreferred) {
  QDBusConnection bus = Bus();
  if (!bus.isConnected() || !bus.interface()) return "";
  const QDBusReply<QStringList> names = bus.interface()->registeredServiceNames();
  if (!names.isValid()) return "";
  QStringList players;
  for (const QString& name : names.value())
    if (name.startsWith(kPrefix) && name.size() > kPrefix.size()) players << name;
  if (!inPreferred.empty()) {
    QString preferred = QString::fromStdString(inPreferred);
    if (!preferred.startsWith(kPrefix)) preferred.prepend(kPrefix);
    if (players.contains(preferred)) return preferred.toStdString();
  }
  std::sort(players.begin(), players.end());
  return players.isEmpty() ? "" : players.front().toStdString();
}

bool SendPlayerCommand(const std::string& inPlayer, const char* inMethod) {
  return Send(Call(inPlayer, kPlayer, QString::fromLatin1(inMethod)));
}

bool SeekPlayer(const std::string& inPlayer, int64_t inMicroseconds) {
  QDBusMessage call = Call(inPlayer, kPlayer, QStringLiteral("Seek"));
  call << static_cast<qlonglong>(inMicroseconds);
  return Send(call);
}

bool OpenUriInPlayer(const std::string& inPlayer, const std::string& inUri) {
  QDBusMessage call = Call(inPlayer, kPlayer, QStringLiteral("OpenUri"));
  call << QString::fromStdString(inUri);
  return Send(call);
}

bool SetPlayerShuffle(const std::string& inPlayer, bool inShuffle) { return SetProperty(inPlayer, "Shuffle", inShuffle); }

bool SetPlayerVolume(const std::string& inPlayer, double inVolume) { return SetProperty(inPlayer, "Volume", inVolume); }

bool ChangePlayerVolume(const std::string& inPlayer, std::function<double(double)> inChange) {
  QDBusMessage call = Call(inPlayer, kProperties, QStringLiteral("Get"));
  call << kPlayer << QStringLiteral("Volume");
  return Send(call, [inPlayer, inChange](const QDBusMessage& inReply) {
    if (inReply.arguments().isEmpty()) return;
    const QVariant value = inReply.arguments().front().value<QDBusVariant>().variant();
    bool ok = false;
    const double volume = value.toDouble(&ok);
    if (ok) SetPlayerVolume(inPlayer, inChange(volume));
  });
}

bool ActivatePlayerPlaylist(const std::string& inPlayer, const std::string& inName) {
  QDBusMessage call = Call(inPlayer, kPlaylists, QStringLiteral("GetPlaylists"));
  call << 0u << 1000u << QStringLiteral("Alphabetical") << false;
  const QString name = QString::fromStdString(inName);
  return Send(call, [inPlayer, name](const QDBusMessage& inReply) {
    if (inReply.arguments().isEmpty()) return;
    // a(oss): the playlist's object, name and icon.
    const QDBusArgument list = inReply.arguments().front().value<QDBusArgument>();
    bool activated = false;
    list.beginArray();
    while (!list.atEnd()) {
      QDBusObjectPath path;
      QString title, icon;
      list.beginStructure();
      list >> path >> title >> icon;
      list.endStructure();
      if (title == name && !activated) {
        activated = true;
        QDBusMessage activate = Call(inPlayer, kPlaylists, QStringLiteral("ActivatePlaylist"));
        activate << QVariant::fromValue(path);
        Send(activate);
      }
    }
    list.endArray();
    if (!activated) qCWarning(lcMediaPlayers, "The player has no playlist of that name");
  });
}

}  // namespace qvservices
