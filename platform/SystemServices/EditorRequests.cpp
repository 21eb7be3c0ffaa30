#include "SystemServices/EditorRequests.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include "CoreFoundation/CFQt.h"

namespace qvservices {

namespace {

using Done = std::function<void(const std::string&)>;

QDBusMessage EditorCommand(const char* inMethod) {
  QDBusMessage call =
      QDBusMessage::createMethodCall(QString::fromLatin1(kEditorBusName), QString::fromLatin1(kEditorObjectPath),
                                     QString::fromLatin1(kEditorInterface), QString::fromLatin1(inMethod));
  // The editor is launched as an application, never by the bus.
  call.setAutoStartService(false);
  return call;
}

// inAnswered runs once the editor has answered; a failure ends the request instead.
void Send(const QDBusMessage& inCall, Done inDone, std::function<void()> inAnswered) {
  auto* watcher =
      new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(inCall, kEditorReplyTimeoutMs));
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                   [done = std::move(inDone), answered = std::move(inAnswered)](QDBusPendingCallWatcher* w) {
                     w->deleteLater();
                     if (w->isError()) {
                       const QDBusError error = w->error();
                       done((error.name() + QStringLiteral(": ") + error.message()).toStdString());
                     } else {
                       answered();
                     }
                   });
}

}  // namespace

void AskEditorToEditMacro(CFStringRef inIdentifier, Done inDone) {
  QDBusMessage edit = EditorCommand("EditMacro");
  edit << QStringFromCFString(inIdentifier);
  Send(EditorCommand("Activate"), inDone, [edit, inDone] { Send(edit, inDone, [inDone] { inDone(std::string()); }); });
}

}  // namespace qvservices
