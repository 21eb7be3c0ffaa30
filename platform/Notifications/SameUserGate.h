// Lets other programs' notifications through in the order they came, holding back those whose
// observers hear only this user until the bus daemon has said who the sender runs as. The
// question is asked asynchronously, with a time-out, so the main loop never waits on it.
// Nothing of a notification is decoded before it passes: what a stranger sends costs no more
// than the question.
#pragma once

#include <sys/types.h>

#include <QByteArray>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <deque>
#include <functional>
#include <unordered_map>
#include <vector>

#include "CoreFoundation/internal/CFOwnedRef.h"

class QDBusPendingCallWatcher;

namespace qvnotify {

class BoundedDropLog;

struct IncomingNotification {
  QString sender;  // the unique bus name
  std::vector<uint64_t> observers;  // the registrations due to hear it
  qvcf::OwnedRef name;
  qvcf::OwnedRef object;
  QByteArray userInfoXML;  // as it came
  bool sameUserOnly;
};

class SameUserGate : public QObject {
  Q_OBJECT

 public:
  using Deliver = std::function<void(const IncomingNotification&)>;
  // Rejections are reported to drops.
  SameUserGate(QDBusConnection connection, Deliver deliver, BoundedDropLog& drops);

  void Submit(IncomingNotification notification);

  // The main loop never waits on the answer, and it comes from the daemon that delivered the
  // notification: a daemon slowed by a busy machine delays both alike. A short time-out only
  // rejected this user's own notifications then.
  static constexpr int kLookupTimeoutMs = 5000;

 private:
  void Pump();
  void AskForUser(const QString& sender);
  void OnUserAnswer(QDBusPendingCallWatcher* watcher, const QString& sender);
  void RejectQueuedFrom(const QString& sender, const QString& reason);

  QDBusConnection mConnection;
  Deliver mDeliver;
  BoundedDropLog& mDrops;
  std::deque<IncomingNotification> mQueue;
  // Unique bus names are never reused while the bus runs, so an answer holds for good.
  std::unordered_map<QString, uid_t> mUsers;
  // The question on its way, and since when: an answer lost with the application object (a
  // test's, say) must not hold the queue for good, so a later notification asks again.
  QPointer<QDBusPendingCallWatcher> mQuestion;
  QElapsedTimer mAsked;
  bool mPumping = false;
  const uid_t mOwnUser;
};

}  // namespace qvnotify
