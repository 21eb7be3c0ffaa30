// The registrations of one centre and the calls of its observers.
#pragma once

#include <vector>

#include "Notifications/CFNotificationCenter.h"
#include "CoreFoundation/ObserverEntries.h"
#include "CoreFoundation/internal/CFOwnedRef.h"

namespace qvnotify {

class ObserverRegistry {
 public:
  void Add(const void* observer, CFNotificationCallback callBack, CFStringRef name, CFStringRef object);
  void Remove(const void* observer, CFStringRef name, CFStringRef object);
  // The registrations that hear the notification, taken when it is posted or arrives: an
  // observer added later does not hear it.
  std::vector<qvcf::ObserverId> Due(CFStringRef name, CFStringRef object) const;
  // Calls the registrations that are still there when their turn comes (an earlier observer may
  // remove or delete a later one). One that throws is reported and the others still run.
  void Dispatch(CFNotificationCenterRef center, const std::vector<qvcf::ObserverId>& due, CFStringRef name,
                CFStringRef object, CFDictionaryRef userInfo);

 private:
  struct Registration {
    const void* observer;
    CFNotificationCallback callBack;
    qvcf::OwnedRef name;
    qvcf::OwnedRef object;  // NULL: every object
  };
  static bool Matches(const Registration& registration, CFStringRef name, CFStringRef object);

  qvcf::ObserverEntries<Registration> mRegistrations;
};

}  // namespace qvnotify
