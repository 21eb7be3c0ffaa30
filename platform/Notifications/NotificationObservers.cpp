#include "Notifications/NotificationObservers.h"

#include <algorithm>
#include <string>

#include "CoreFoundation/CFQt.h"
#include "CoreFoundation/CFString.h"
#include "CoreFoundation/CallBarrier.h"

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
  for (const Registration& r : mRegistrations)
    if (r.observer == observer && r.callBack == callBack && SameString(r.name.get(), name) &&
        SameString(r.object.get(), object))
      return;
  mRegistrations.push_back({++mLastId, observer, callBack, CopyOrNull(name), CopyOrNull(object)});
}

void ObserverRegistry::Remove(const void* observer, CFStringRef name, CFStringRef object) {
  std::erase_if(mRegistrations, [&](const Registration& r) {
    return r.observer == observer && SameString(r.name.get(), name) && SameString(r.object.get(), object);
  });
}

std::vector<uint64_t> ObserverRegistry::Due(CFStringRef name, CFStringRef object) const {
  std::vector<uint64_t> due;
  for (const Registration& r : mRegistrations)
    if (Matches(r, name, object)) due.push_back(r.id);
  return due;
}

void ObserverRegistry::Dispatch(CFNotificationCenterRef center, const std::vector<uint64_t>& due, CFStringRef name,
                                CFStringRef object, CFDictionaryRef userInfo) {
  const std::string context = "an observer of the distributed notification " + QStringFromCFString(name).toStdString();
  for (uint64_t id : due) {
    auto it = std::find_if(mRegistrations.begin(), mRegistrations.end(),
                           [id](const Registration& r) { return r.id == id; });
    if (it == mRegistrations.end()) continue;
    // Copied out: the call may change the registrations.
    const CFNotificationCallback callBack = it->callBack;
    void* observer = const_cast<void*>(it->observer);
    qvcf::SafeCall(context.c_str(), [&] { callBack(center, observer, name, object, userInfo); });
  }
}

}  // namespace qvnotify
