#include "XCAF/XNotificationCenter.h"

#include <map>
#include <memory>
#include <vector>

#include "CoreFoundation/CallBarrier.h"
#include "Notifications/CFNotificationCenter.h"
#include "XCAF/XCoreFoundation.h"
#include "XCAF/XNotificationNames.h"

namespace {

CFStringRef NotificationObject() {
  static const CFStringRef object = CFSTR("com.velmont.quorvane.notification");
  return object;
}

// Looked up once; the routing is set before anything reaches the centre.
CFNotificationCenterRef DistributedCenter() {
  static const CFNotificationCenterRef center = [] {
    qvnotify::SetNotificationRouting(XNotificationRoute);
    return CFNotificationCenterGetDistributedCenter();
  }();
  return center;
}

// No exception goes back into the main loop.
void XNotificationCenterCallback(CFNotificationCenterRef, void* inObserver, CFStringRef inName, const void*,
                                 CFDictionaryRef inUserInfo) {
  try {
    static_cast<XNotificationCenter*>(inObserver)->HandleNotification(inName, inUserInfo);
  } catch (...) {
    XLogUncaughtCurrentException(CFSTR("XNotificationCenterCallback"));
  }
}

// A selector registration stands in the centre under its own address, so a Qt object that is
// also an XNotificationCenter never has its registrations of one path removed by the other.
struct SelectorRegistration {
  CFCS mName;
  XNotificationSelector mSelector;
};

struct SelectorObserver {
  std::vector<std::unique_ptr<SelectorRegistration>> mRegistrations;
  QMetaObject::Connection mDestroyed;
};

std::map<QObject*, SelectorObserver>& SelectorObservers() {
  static auto* observers = new std::map<QObject*, SelectorObserver>;
  return *observers;
}

void SelectorCallback(CFNotificationCenterRef, void* inRegistration, CFStringRef inName, const void*,
                      CFDictionaryRef inUserInfo) {
  // A copy: the selector may remove its own registration.
  const XNotificationSelector selector = static_cast<SelectorRegistration*>(inRegistration)->mSelector;
  if (selector) qvcf::SafeCall("NSNotificationObserver", [&] { selector(inName, inUserInfo); });
}

void Unregister(const SelectorRegistration& inRegistration) {
  CFNotificationCenterRemoveObserver(DistributedCenter(), &inRegistration, inRegistration.mName.Get(),
                                     NotificationObject());
}

}  // namespace

XNotificationCenter::XNotificationCenter()
    : mRegistered(CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks)) {}

XNotificationCenter::XNotificationCenter(const XNotificationCenter&) : XNotificationCenter() {}

XNotificationCenter::~XNotificationCenter() {
  RemoveAllObservers();
  CFRelease(mRegistered);
}

void XNotificationCenter::AddObserver(CFStringRef inName) {
  if (!inName) return;
  CFArrayAppendValue(mRegistered, inName);
  CFNotificationCenterAddObserver(DistributedCenter(), this, XNotificationCenterCallback, inName,
                                  NotificationObject(), CFNotificationSuspensionBehaviorDeliverImmediately);
}

void XNotificationCenter::RemoveObserver(CFStringRef inName) {
  for (CFIndex i = CFArrayGetCount(mRegistered) - 1; i >= 0; --i) {
    const auto name = static_cast<CFStringRef>(CFArrayGetValueAtIndex(mRegistered, i));
    if (CFStringCompare(name, inName, 0) != kCFCompareEqualTo) continue;
    CFNotificationCenterRemoveObserver(DistributedCenter(), this, inName, NotificationObject());
    CFArrayRemoveValueAtIndex(mRegistered, i);
  }
}

void XNotificationCenter::RemoveAllObservers() {
  const CFIndex count = CFArrayGetCount(mRegistered);
  for (CFIndex i = 0; i < count; ++i)
    CFNotificationCenterRemoveObserver(DistributedCenter(), this,
                                       static_cast<CFStringRef>(CFArrayGetValueAtIndex(mRegistered, i)),
                                       NotificationObject());
  CFArrayRemoveAllValues(mRegistered);
}

void XNotificationCenter::HandleNotification(CFStringRef, CFDictionaryRef) {}

void XNotificationCenter::PostNotification(CFStringRef inName, CFDictionaryRef inUserInfo,
                                           Boolean inDeliverImmediately) {
  CFNotificationCenterPostNotification(DistributedCenter(), inName, NotificationObject(), inUserInfo,
                                       inDeliverImmediately);
}

void XNotificationCenter::PostNotificationDelayed(CFStringRef inName, CFDictionaryRef inUserInfo, double inDelay) {
  new XNotificationCenterPostDelayed(inName, inUserInfo, inDelay);
}

XNotificationCenterPostDelayed::XNotificationCenterPostDelayed(CFStringRef inName, CFDictionaryRef inUserInfo,
                                                               double inDelay)
    : XEventLoopTimer(GetMainEventLoop(), inDelay, kEventDurationForever),
      mName(CFStringCreateCopy(kCFAllocatorDefault, inName)),
      mUserInfo(inUserInfo ? CFDictionaryCreateCopy(kCFAllocatorDefault, inUserInfo) : NULL) {}

void XNotificationCenterPostDelayed::Fire() {
  XNotificationCenter::PostNotification(mName.Get(), mUserInfo.Get(), true);
  delete this;
}

void AddNSNotificationObserver(QObject* inObserver, XNotificationSelector inSelector, CFStringRef inName) {
  if (!inObserver || !inName) return;
  SelectorObserver& observer = SelectorObservers()[inObserver];
  for (const auto& registration : observer.mRegistrations)
    if (CFStringCompare(registration->mName.Get(), inName, 0) == kCFCompareEqualTo) {
      registration->mSelector = std::move(inSelector);
      return;
    }
  if (!observer.mDestroyed)
    observer.mDestroyed =
        QObject::connect(inObserver, &QObject::destroyed, [inObserver] { RemoveNSNotificationObserver(inObserver); });
  observer.mRegistrations.push_back(
      std::make_unique<SelectorRegistration>(SelectorRegistration{CFCS(CFStringCreateCopy(kCFAllocatorDefault, inName)),
                                                                  std::move(inSelector)}));
  CFNotificationCenterAddObserver(DistributedCenter(), observer.mRegistrations.back().get(), SelectorCallback,
                                  inName, NotificationObject(), CFNotificationSuspensionBehaviorDeliverImmediately);
}

void RemoveNSNotificationObserver(QObject* inObserver) {
  auto found = SelectorObservers().find(inObserver);
  if (found == SelectorObservers().end()) return;
  SelectorObserver observer = std::move(found->second);
  SelectorObservers().erase(found);
  QObject::disconnect(observer.mDestroyed);
  for (const auto& registration : observer.mRegistrations) Unregister(*registration);
}

void RemoveNSNotificationObserverForName(QObject* inObserver, CFStringRef inName) {
  auto found = SelectorObservers().find(inObserver);
  if (found == SelectorObservers().end() || !inName) return;
  auto& registrations = found->second.mRegistrations;
  std::erase_if(registrations, [&](const std::unique_ptr<SelectorRegistration>& registration) {
    if (CFStringCompare(registration->mName.Get(), inName, 0) != kCFCompareEqualTo) return false;
    Unregister(*registration);
    return true;
  });
}
