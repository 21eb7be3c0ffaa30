#include "Notifications/SameUserGate.h"

#include <unistd.h>

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include "CoreFoundation/CFQt.h"
#include "Notifications/BoundedDropLog.h"

namespace qvnotify {

namespace {

// Senders come and go; the answers of those long gone are not worth keeping.
constexpr size_t kMaxRememberedSenders = 1024;

QString NameOf(const IncomingNotification& notification) {
  return QStringFromCFString(static_cast<CFStringRef>(notification.name.get()));
}

}  // namespace

SameUserGate::SameUserGate(QDBusConnection connection, Deliver deliver, BoundedDropLog& drops)
    : mConnection(std::move(connection)), mDeliver(std::move(deliver)), mDrops(drops), mOwnUser(geteuid()) {}

void SameUserGate::Submit(IncomingNotification notification) {
  mQueue.push_back(std::move(notification));
  Pump();
}

void SameUserGate::Pump() {
  if (mPumping) return;
  mPumping = true;
  while (!mQueue.empty()) {
    IncomingNotification& head = mQueue.front();
    if (head.sameUserOnly) {
      const auto known = mUsers.find(head.sender);
      if (known == mUsers.end()) {
        AskForUser(head.sender);
        break;
      }
      if (known->second != mOwnUser) {
        mDrops.Report(QStringLiteral("Distributed notification %1 rejected: its sender %2 runs as user %3, not %4")
                          .arg(NameOf(head), head.sender)
                          .arg(known->second)
                          .arg(mOwnUser));
        mQueue.pop_front();
        continue;
      }
    }
    const IncomingNotification next = std::move(head);
    mQueue.pop_front();
    mDeliver(next);
  }
  mPumping = false;
}

void SameUserGate::AskForUser(const QString& sender) {
  if (mQuestion && mAsked.elapsed() < 2 * kLookupTimeoutMs) return;
  if (mQuestion) mQuestion->deleteLater();
  QDBusMessage question =
      QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                     QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetConnectionUnixUser"));
  question << sender;
  mQuestion = new QDBusPendingCallWatcher(mConnection.asyncCall(question, kLookupTimeoutMs), this);
  mAsked.start();
  connect(mQuestion, &QDBusPendingCallWatcher::finished, this,
          [this, sender](QDBusPendingCallWatcher* finished) { OnUserAnswer(finished, sender); });
}

void SameUserGate::OnUserAnswer(QDBusPendingCallWatcher* watcher, const QString& sender) {
  watcher->deleteLater();
  if (watcher == mQuestion) mQuestion = nullptr;
  const QDBusPendingReply<uint> reply = *watcher;
  if (reply.isError()) {
    // Not remembered: the next notification of the sender asks again.
    RejectQueuedFrom(sender, reply.error().message());
  } else {
    if (mUsers.size() >= kMaxRememberedSenders) mUsers.clear();
    mUsers[sender] = uid_t(reply.value());
  }
  Pump();
}

void SameUserGate::RejectQueuedFrom(const QString& sender, const QString& reason) {
  std::erase_if(mQueue, [&](const IncomingNotification& n) {
    if (!n.sameUserOnly || n.sender != sender) return false;
    mDrops.Report(QStringLiteral("Distributed notification %1 rejected: the bus could not say which user its "
                                 "sender %2 runs as (%3)")
                      .arg(NameOf(n), sender, reason));
    return true;
  });
}

}  // namespace qvnotify
