// The distributed centre: this process's observers are called from a queue on the main loop,
// other programs' through the session bus.
#include "Notifications/CFNotificationCenter.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <deque>

#include "CoreFoundation/CFDictionary.h"
#include "CoreFoundation/CFPropertyList.h"
#include "CoreFoundation/CFQt.h"
#include "CoreFoundation/CFString.h"
#include "Notifications/BoundedDropLog.h"
#include "Notifications/BusNameOwners.h"
#include "Notifications/DistributedNotificationRouting.h"
#include "Notifications/NotificationBus.h"
#include "Notifications/NotificationLog.h"
#include "Notifications/NotificationObservers.h"
#include "Notifications/NotificationUserInfo.h"
#include "Notifications/SameUserGate.h"

namespace qvnotify {

namespace {

NotificationRoute DefaultRoute(CFStringRef) { return {false, true}; }

NotificationRouteFunction gRoute = DefaultRoute;

NotificationRoute RouteOf(CFStringRef name) { return gRoute(name); }

// Far more than any user information of the system (an action list, a HID element); the bus
// itself would carry up to 128 MB.
constexpr qsizetype kMaxUserInfoBytes = 1 << 20;

}  // namespace

void SetNotificationRouting(NotificationRouteFunction route) { gRoute = route ? route : DefaultRoute; }

}  // namespace qvnotify

using qvnotify::IncomingNotification;

struct __CFNotificationCenter {
  __CFNotificationCenter()
      : mBus([this](const QString& sender, const QString& name, const QString& object, const QByteArray& userInfo) {
          Receive(sender, name, object, userInfo);
        }),
        mGate(mBus.Connection(), [this](const IncomingNotification& n) { DeliverFromBus(n); }, mDrops),
        mOwners(mBus.Connection()) {}

  void Post(CFStringRef name, CFStringRef object, CFDictionaryRef userInfo) {
    const qvnotify::NotificationRoute route = qvnotify::RouteOf(name);
    qvcf::OwnedRef copy;
    if (userInfo) {
      if (CFGetTypeID(userInfo) == CFDictionaryGetTypeID())
        copy.reset(CFPropertyListCreateDeepCopy(kCFAllocatorDefault, userInfo, kCFPropertyListImmutable));
      if (!copy) {
        qvnotify::LogNotificationLine(
            QStringLiteral("Distributed notification %1 not posted: its user information is not a property list")
                .arg(QStringFromCFString(name)));
        return;
      }
    }
    if (!route.inProcess) {
      QByteArray bytes;
      qvnotify::EncodeUserInfo(static_cast<CFDictionaryRef>(copy.get()), bytes);
      mBus.Send(QStringFromCFString(name), QStringFromCFString(object), bytes);
    }
    std::vector<uint64_t> due = mObservers.Due(name, object);
    if (due.empty()) return;
    mLocal.push_back({std::move(due), qvcf::OwnedRef(CFStringCreateCopy(kCFAllocatorDefault, name)),
                      qvcf::OwnedRef(object ? CFStringCreateCopy(kCFAllocatorDefault, object) : nullptr),
                      std::move(copy)});
    ScheduleLocalDelivery();
  }

  void Listen(CFStringRef name) {
    // The owner of a name that senders must own is known before the first notification comes.
    if (const char* owner = qvnotify::RouteOf(name).senderMustOwn) mOwners.Watch(QString::fromUtf8(owner));
    mBus.Listen();
  }

  qvnotify::ObserverRegistry mObservers;

 private:
  struct LocalNotification {
    std::vector<uint64_t> observers;
    qvcf::OwnedRef name, object, userInfo;
  };

  // One call per post, not one per batch: a call still queued when the application object goes
  // away is lost with it, and the next post's call then delivers what it left behind.
  void ScheduleLocalDelivery() {
    QMetaObject::invokeMethod(&mBus, [this] { DeliverLocal(); }, Qt::QueuedConnection);
  }

  // Only what was posted before this turn: posts made by the observers wait for their own call,
  // so a ping-pong of notifications never holds up the rest of the main loop.
  void DeliverLocal() {
    for (size_t due = mLocal.size(); due > 0 && !mLocal.empty(); --due) {
      const LocalNotification next = std::move(mLocal.front());
      mLocal.pop_front();
      mObservers.Dispatch(this, next.observers, static_cast<CFStringRef>(next.name.get()),
                          static_cast<CFStringRef>(next.object.get()), static_cast<CFDictionaryRef>(next.userInfo.get()));
    }
  }

  void Receive(const QString& sender, const QString& nameText, const QString& objectText, const QByteArray& bytes) {
    qvcf::OwnedRef name(CFStringCreateWithQString(nameText));
    qvcf::OwnedRef object(CFStringCreateWithQString(objectText));
    const auto nameRef = static_cast<CFStringRef>(name.get());
    const qvnotify::NotificationRoute route = qvnotify::RouteOf(nameRef);
    if (route.inProcess) {
      mDrops.Report(QStringLiteral("Distributed notification %1 from %2 ignored: it is never sent between programs")
                        .arg(nameText, sender));
      return;
    }
    std::vector<uint64_t> due = mObservers.Due(nameRef, static_cast<CFStringRef>(object.get()));
    if (due.empty()) return;
    if (bytes.size() > qvnotify::kMaxUserInfoBytes) {
      mDrops.Report(
          QStringLiteral("Distributed notification %1 from %2 dropped: its user information of %3 bytes is larger "
                         "than %4 bytes")
              .arg(nameText, sender)
              .arg(bytes.size())
              .arg(qvnotify::kMaxUserInfoBytes));
      return;
    }
    mGate.Submit({sender, std::move(due), std::move(name), std::move(object), bytes, route.sameUserOnly});
  }

  // Decoded only now that the sender may be heard.
  void DeliverFromBus(const IncomingNotification& n) {
    const auto name = static_cast<CFStringRef>(n.name.get());
    if (const char* owner = qvnotify::RouteOf(name).senderMustOwn) {
      if (!mOwners.IsOwnedBy(QString::fromUtf8(owner), n.sender)) {
        mDrops.Report(QStringLiteral("Distributed notification %1 rejected: its sender %2 is not %3")
                          .arg(QStringFromCFString(name), n.sender, QString::fromUtf8(owner)));
        return;
      }
    }
    qvcf::OwnedRef userInfo;
    QString error;
    if (!qvnotify::DecodeUserInfo(n.userInfoXML, userInfo, error)) {
      mDrops.Report(
          QStringLiteral("Distributed notification %1 from %2 dropped: its user information is not readable (%3)")
              .arg(QStringFromCFString(name), n.sender, error));
      return;
    }
    mObservers.Dispatch(this, n.observers, name, static_cast<CFStringRef>(n.object.get()),
                        static_cast<CFDictionaryRef>(userInfo.get()));
  }

  qvnotify::NotificationBus mBus;
  qvnotify::BoundedDropLog mDrops;
  qvnotify::SameUserGate mGate;
  qvnotify::BusNameOwners mOwners;
  std::deque<LocalNotification> mLocal;
};

CFNotificationCenterRef CFNotificationCenterGetDistributedCenter() {
  // Never destroyed: observers may still unregister while the program ends.
  static __CFNotificationCenter* const center = new __CFNotificationCenter;
  return center;
}

void CFNotificationCenterAddObserver(CFNotificationCenterRef center, const void* observer,
                                     CFNotificationCallback callBack, CFStringRef name, const void* object,
                                     CFNotificationSuspensionBehavior) {
  if (!center || !name) return;
  center->mObservers.Add(observer, callBack, name, static_cast<CFStringRef>(object));
  center->Listen(name);
}

void CFNotificationCenterRemoveObserver(CFNotificationCenterRef center, const void* observer, CFStringRef name,
                                        const void* object) {
  if (center) center->mObservers.Remove(observer, name, static_cast<CFStringRef>(object));
}

void CFNotificationCenterPostNotification(CFNotificationCenterRef center, CFStringRef name, const void* object,
                                          CFDictionaryRef userInfo, Boolean) {
  if (center && name) center->Post(name, static_cast<CFStringRef>(object), userInfo);
}
