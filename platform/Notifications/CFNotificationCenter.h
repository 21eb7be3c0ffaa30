// The distributed notification centre with the CoreFoundation call shapes. Notifications reach
// every program of this user on the session bus; the routing (which names stay inside the
// program, which senders observers hear) is set in DistributedNotificationRouting.h.
#pragma once

#include "CoreFoundation/CFBase.h"

struct __CFNotificationCenter;
typedef __CFNotificationCenter* CFNotificationCenterRef;

typedef void (*CFNotificationCallback)(CFNotificationCenterRef center, void* observer, CFStringRef name,
                                       const void* object, CFDictionaryRef userInfo);

// There is no suspension here: every notification is delivered as soon as the main loop runs.
typedef enum : CFIndex { CFNotificationSuspensionBehaviorDeliverImmediately = 4 } CFNotificationSuspensionBehavior;

// One centre per process, never released. Its objects are strings.
CFNotificationCenterRef CFNotificationCenterGetDistributedCenter();

// A NULL object hears every object of the name. Adding the same observer, call-back, name and
// object again changes nothing: the observer is called once per notification.
void CFNotificationCenterAddObserver(CFNotificationCenterRef center, const void* observer,
                                     CFNotificationCallback callBack, CFStringRef name, const void* object,
                                     CFNotificationSuspensionBehavior suspensionBehavior);
// Removes the observer's registrations of exactly that name and object; once this returns, the
// observer is not called for them again, also not for notifications already on their way.
void CFNotificationCenterRemoveObserver(CFNotificationCenterRef center, const void* observer, CFStringRef name,
                                        const void* object);

// Observers, in this process and in the others, are called from the main loop after the post
// returns, in the order of posting. The user information must be a property list; it is copied
// at once, so the caller may change or release it afterwards.
void CFNotificationCenterPostNotification(CFNotificationCenterRef center, CFStringRef name, const void* object,
                                          CFDictionaryRef userInfo, Boolean deliverImmediately);
