#include "SystemServices/EngineService.h"

#include <unistd.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QDeadlineTimer>
#include <QLoggingCategory>
#include <QPointer>
#include <QThread>
#include <memory>

#include "CoreFoundation/CallBarrier.h"
#include "Notifications/BusNameOwners.h"
#include "Notifications/NotificationUserInfo.h"
#include "SystemServices/EditorRequests.h"

Q_LOGGING_CATEGORY(lcEngineBus, "qv.engine.bus")

namespace qvservices {

namespace {

const QString kBusService = QStringLiteral("org.freedesktop.DBus");
const QString kBusPath = QStringLiteral("/org/freedesktop/DBus");

// How long one bus question may take while the name is claimed or the caller's user looked up.
constexpr int kBusQuestionTimeoutMs = 2000;
constexpr int kOwnerPollIntervalMs = 50;
// RequestName's flag and answers.
constexpr uint kDoNotQueue = 4;
constexpr uint kPrimaryOwner = 1;
constexpr uint kAlreadyOwner = 4;

QDBusMessage BusCall(const QString& inMethod) {
  return QDBusMessage::createMethodCall(kBusService, kBusPath, kBusService, inMethod);
}

// The unique name that owns the engine name, "" when nobody does or the bus does not answer.
QString CurrentOwner(QDBusConnection& inBus, int inTimeoutMs) {
  QDBusMessage question = BusCall(QStringLiteral("GetNameOwner"));
  question << QString::fromLatin1(kEngineBusName);
  const QDBusMessage answer = inBus.call(question, QDBus::Block, inTimeoutMs);
  if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty()) return QString();
  return answer.arguments().first().toString();
}

class EngineObject : public QDBusVirtualObject {
 public:
  EngineObject(EngineRequestHandler& inHandler, const QDBusConnection& inBus)
      : mHandler(inHandler), mOwnUser(geteuid()), mEditorOwners(inBus) {
    mEditorOwners.Watch(EditorName());
    // The learner owns the editor name, so the name passing on (its owner leaving the bus
    // included) is where learning ends.
    mEditorOwners.SetOwnerChangeHandler([this](const QString&, const QString& inNewOwner) {
      if (mLearner.isEmpty() || inNewOwner == mLearner) return;
      qCInfo(lcEngineBus).noquote() << QStringLiteral("HID learning ends: the editor %1 has gone").arg(mLearner);
      EndLearning();
    });
  }

  // Learning started by the editor stops; nothing of it is sent afterwards.
  void EndLearning() {
    if (mLearner.isEmpty()) return;
    mLearner.clear();
    qvcf::SafeCall("EngineObject::EndLearning", [&] { mHandler.StopHIDLearning(); });
  }

  QString introspect(const QString&) const override {
    return QStringLiteral(
               "<interface name=\"%1\">"
               "<method name=\"Quit\"/>"
               "<method name=\"GetApplicationDetails\"><arg direction=\"out\" type=\"ay\"/></method>"
               "<method name=\"IsExecuting\"><arg direction=\"out\" type=\"b\"/></method>"
               "<method name=\"GetHotKeys\"><arg name=\"asString\" direction=\"in\" type=\"b\"/>"
               "<arg direction=\"out\" type=\"v\"/></method>"
               "<method name=\"DoScript\"><arg name=\"script\" direction=\"in\" type=\"s\"/></method>"
               "<method name=\"WatchForHIDTriggers\"/>"
               "<method name=\"StopWatchingForHIDTriggers\"/>"
               "<signal name=\"%2\"><arg name=\"element\" type=\"ay\"/></signal>"
               "<signal name=\"%3\"/>"
               "</interface>")
        .arg(QString::fromLatin1(kEngineInterface), QString::fromLatin1(kHIDLearnedSignal),
             QString::fromLatin1(kHIDLearnFailedSignal));
  }

  bool handleMessage(const QDBusMessage& inMessage, const QDBusConnection& inConnection) override {
    if (inMessage.type() != QDBusMessage::MethodCallMessage) return false;
    if (!inMessage.interface().isEmpty() && inMessage.interface() != QLatin1String(kEngineInterface)) return false;
    static const QStringList kMethods = {QStringLiteral("Quit"), QStringLiteral("GetApplicationDetails"),
                                         QStringLiteral("IsExecuting"), QStringLiteral("GetHotKeys"),
                                         QStringLiteral("DoScript"), QStringLiteral("WatchForHIDTriggers"),
                                         QStringLiteral("StopWatchingForHIDTriggers")};
    if (!kMethods.contains(inMessage.member())) return false;
    // Every method answers late: first the bus daemon says which user the caller runs as,
    // asked without waiting so the main loop goes on meanwhile.
    inMessage.setDelayedReply(true);
    QDBusConnection connection = inConnection;
    QDBusMessage question = BusCall(QStringLiteral("GetConnectionUnixUser"));
    question << inMessage.service();
    auto* watcher = new QDBusPendingCallWatcher(connection.asyncCall(question, kBusQuestionTimeoutMs));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [this, guard = mAlive, inMessage, connection](QDBusPendingCallWatcher* finished) mutable {
                       finished->deleteLater();
                       if (guard.expired()) return;
                       const QDBusPendingReply<uint> user = *finished;
                       if (user.isError() || user.value() != mOwnUser) {
                         qCWarning(lcEngineBus).noquote()
                             << QStringLiteral("Engine method %1 refused: its caller %2 is not this user")
                                    .arg(inMessage.member(), inMessage.service());
                         connection.send(inMessage.createErrorReply(
                             QDBusError::AccessDenied, QStringLiteral("The engine answers only its own user")));
                         return;
                       }
                       qvcf::SafeCall("EngineObject::Dispatch", [&] { Dispatch(inMessage, connection); });
                     });
    return true;
  }

 private:
  void Dispatch(const QDBusMessage& inMessage, QDBusConnection& inConnection) {
    const QString member = inMessage.member();
    const QList<QVariant> arguments = inMessage.arguments();
    auto badArguments = [&] {
      inConnection.send(inMessage.createErrorReply(QDBusError::InvalidArgs, QStringLiteral("Wrong arguments")));
    };
    if (member == QLatin1String("Quit")) {
      inConnection.send(inMessage.createReply());
      mHandler.Quit();
    } else if (member == QLatin1String("GetApplicationDetails")) {
      const std::vector<UInt8> details = mHandler.GetApplicationDetails();
      inConnection.send(inMessage.createReply(
          QByteArray(reinterpret_cast<const char*>(details.data()), qsizetype(details.size()))));
    } else if (member == QLatin1String("IsExecuting")) {
      inConnection.send(inMessage.createReply(mHandler.IsExecuting()));
    } else if (member == QLatin1String("GetHotKeys")) {
      if (arguments.size() != 1 || arguments.first().metaType() != QMetaType::fromType<bool>()) return badArguments();
      const std::vector<UInt8> xml = mHandler.CopyHotKeyListXML();
      const QByteArray bytes(reinterpret_cast<const char*>(xml.data()), qsizetype(xml.size()));
      const QVariant value = arguments.first().toBool() ? QVariant(QString::fromUtf8(bytes)) : QVariant(bytes);
      inConnection.send(inMessage.createReply(QVariant::fromValue(QDBusVariant(value))));
    } else if (member == QLatin1String("DoScript")) {
      if (arguments.size() != 1 || arguments.first().metaType() != QMetaType::fromType<QString>())
        return badArguments();
      // The reply waits for what the script started; the handler calls back exactly once.
      auto answered = std::make_shared<bool>(false);
      mHandler.DoScript(arguments.first().toString().toStdString(),
                        [inMessage, connection = inConnection, answered](SInt32 inErrorNumber,
                                                                        const std::string& inErrorMessage) mutable {
                          if (*answered) return;
                          *answered = true;
                          if (inErrorNumber == 0) {
                            connection.send(inMessage.createReply());
                            return;
                          }
                          QDBusMessage error = inMessage.createErrorReply(QString::fromLatin1(kEngineScriptErrorName),
                                                                          QString::fromStdString(inErrorMessage));
                          connection.send(error << qint32(inErrorNumber));
                        });
    } else if (member == QLatin1String("WatchForHIDTriggers") ||
               member == QLatin1String("StopWatchingForHIDTriggers")) {
      const QString caller = inMessage.service();
      if (!mEditorOwners.IsOwnedBy(EditorName(), caller)) {
        qCWarning(lcEngineBus).noquote()
            << QStringLiteral("Engine method %1 refused: its caller %2 is not the editor").arg(member, caller);
        inConnection.send(inMessage.createErrorReply(
            QDBusError::AccessDenied, QStringLiteral("HID learning is only for the editor, the owner of %1")
                                          .arg(EditorName())));
        return;
      }
      if (member == QLatin1String("WatchForHIDTriggers"))
        StartLearning(caller, inConnection);
      else
        EndLearning();
      inConnection.send(inMessage.createReply());
    }
  }

  static QString EditorName() { return QString::fromLatin1(kEditorBusName); }

  // The answers go to inEditor alone, for as long as it is the one learning.
  void StartLearning(const QString& inEditor, const QDBusConnection& inConnection) {
    mLearner = inEditor;
    mHandler.StartHIDLearning([this, guard = mAlive, inEditor, connection = inConnection](CFDictionaryRef inElement) {
      if (guard.expired() || mLearner != inEditor) return;
      QByteArray element;
      if (inElement && !qvnotify::EncodeUserInfo(inElement, element)) {
        qCWarning(lcEngineBus) << "A learned HID element is no property list: the editor is told the learn failed";
        inElement = NULL;
      }
      QDBusMessage answer = QDBusMessage::createTargetedSignal(
          inEditor, QString::fromLatin1(kEngineObjectPath), QString::fromLatin1(kEngineInterface),
          QString::fromLatin1(inElement ? kHIDLearnedSignal : kHIDLearnFailedSignal));
      if (inElement) answer << element;
      QDBusConnection(connection).send(answer);
    });
  }

  EngineRequestHandler& mHandler;
  const uid_t mOwnUser;
  qvnotify::BusNameOwners mEditorOwners;
  QString mLearner;  // the unique name of the editor that is learning, "" while none is
  // Answers of the bus daemon that arrive after the object went are dropped.
  std::shared_ptr<int> mLive = std::make_shared<int>(0);
  std::weak_ptr<int> mAlive = mLive;
};

std::unique_ptr<EngineObject> gObject;

}  // namespace

const char* EngineNameClaimText(EngineNameClaim inClaim) {
  switch (inClaim) {
    case EngineNameClaim::Claimed: return "claimed";
    case EngineNameClaim::PreviousEngineStayed: return "the running engine did not quit";
    case EngineNameClaim::Refused: return "the bus gave the name to another process";
    case EngineNameClaim::NoBus: return "no session bus";
  }
  return "?";
}

EngineNameClaim ClaimEngineName(EngineRequestHandler& inHandler, int inWaitMs) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return EngineNameClaim::NoBus;
  const QDeadlineTimer deadline(inWaitMs);

  const QString previous = CurrentOwner(bus, kBusQuestionTimeoutMs);
  if (!previous.isEmpty() && previous != bus.baseService()) {
    qCInfo(lcEngineBus).noquote() << QStringLiteral("Engine asks the running engine %1 to quit").arg(previous);
    // Sent to the owner itself, so that a newer engine taking the name meanwhile is not asked.
    // Its reply is not awaited: the name going free is the answer that counts.
    QDBusMessage quit = QDBusMessage::createMethodCall(previous, QString::fromLatin1(kEngineObjectPath),
                                                       QString::fromLatin1(kEngineInterface), QStringLiteral("Quit"));
    quit.setAutoStartService(false);
    bus.send(quit);
    while (true) {
      const int left = int(deadline.remainingTime());
      if (left <= 0) break;
      const QString owner = CurrentOwner(bus, std::min(left, kBusQuestionTimeoutMs));
      if (owner != previous) break;
      QThread::msleep(std::min<unsigned long>(kOwnerPollIntervalMs, std::max(1, int(deadline.remainingTime()))));
    }
    if (CurrentOwner(bus, kBusQuestionTimeoutMs) == previous) {
      qCWarning(lcEngineBus).noquote()
          << QStringLiteral("The running engine %1 did not quit within %2 ms").arg(previous).arg(inWaitMs);
      return EngineNameClaim::PreviousEngineStayed;
    }
  }

  // The object first, so that a caller who sees the name owned finds it answering.
  gObject = std::make_unique<EngineObject>(inHandler, bus);
  if (!bus.registerVirtualObject(QString::fromLatin1(kEngineObjectPath), gObject.get())) {
    gObject.reset();
    return EngineNameClaim::Refused;
  }
  QDBusMessage request = BusCall(QStringLiteral("RequestName"));
  request << QString::fromLatin1(kEngineBusName) << kDoNotQueue;
  const QDBusMessage answer = bus.call(request, QDBus::Block, kBusQuestionTimeoutMs);
  const uint result = answer.type() == QDBusMessage::ReplyMessage && !answer.arguments().isEmpty()
                          ? answer.arguments().first().toUInt()
                          : 0;
  if (result != kPrimaryOwner && result != kAlreadyOwner) {
    qCWarning(lcEngineBus).noquote() << QStringLiteral("The bus did not give this engine the name %1 (%2)")
                                            .arg(QString::fromLatin1(kEngineBusName))
                                            .arg(answer.type() == QDBusMessage::ErrorMessage ? answer.errorMessage()
                                                                                             : QString::number(result));
    bus.unregisterObject(QString::fromLatin1(kEngineObjectPath));
    gObject.reset();
    return EngineNameClaim::Refused;
  }
  return EngineNameClaim::Claimed;
}

void ReleaseEngineName() {
  if (!gObject) return;
  QDBusConnection bus = QDBusConnection::sessionBus();
  bus.unregisterObject(QString::fromLatin1(kEngineObjectPath));
  gObject->EndLearning();
  gObject.reset();
  // A round trip: the daemon answers only after every message sent before it, replies
  // included, has gone out.
  QDBusMessage release = BusCall(QStringLiteral("ReleaseName"));
  release << QString::fromLatin1(kEngineBusName);
  bus.call(release, QDBus::Block, kBusQuestionTimeoutMs);
}

}  // namespace qvservices
