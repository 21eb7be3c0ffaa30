#include "Notifications/NotificationObservers.h"

#include <string>

#include "CoreFoundation/CFQt.h"
#include "CoreFoundation/CFString.h"

namespace qvnotify {

namespace {

bool SameString(CFTypeRef a, CFTypeRef b) { return a == b || (a && b && CFEqual(a, b)); }

qvcf::OwnedRef CopyOrNull(CFStringRef string) {
  return qvcf::OwnedRef(string ? CFStringCreateCopy(kCFAllocatorDefault, string) : nullptr);
}

}  // namespace

bool ObserverRegistry::Matches(const Registration& registration, CFStringRef name, CFStringRef object) {
  return SameString(registration.name.get(), name) && (!registration.object || SameString(registration.object.get(), object));
}

void ObserverRegistry::Add(const void* observer, CFNotificationCallback callBack, CFStringRef name,
                           CFStringRef object) {
  if (!callBack || !name) return;
  if (mRegistrations.Any([&](const Registration& r) {
        return r.observer == observer && r.callBack == callBack && SameString(r.name.get(), name) &&
               SameString(r.object.get(), object);
      }))
    return;
  mRegistrations.Add({observer, callBack, CopyOrNull(name), CopyOrNull(object)});
}

void ObserverRegistry::Remove(const void* observer, CFStringRef name, CFStringRef object) {
  mRegistrations.RemoveIf([&](const Registration& r) {
    return r.observer == observer && SameString(r.name.get(), name) && SameString(r.object.get(), object);
  });
}

std::vector<qvcf::ObserverId> ObserverRegistry::Due(CFStringRef name, CFStringRef object) const {
  return mRegistrations.Due([&](const Registration& r) { return Matches(r, name, object); });
}

void ObserverRegistry::Dispatch(CFNotificationCenterRef center, const std::vector<qvcf::ObserverId>& due,
                                CFStringRef name, CFStringRef object, CFDictionaryRef userInfo) {
  const std::string context = "an observer of the distributed notification " + QStringFromCFString(name).toStdString();
  mRegistrations.CallEach(due, context.c_str(), [&](const Registration& r) {
    r.callBack(center, const_cast<void*>(r.observer), name, object, userInfo);
  });
}

}  // namespace qvnotify
