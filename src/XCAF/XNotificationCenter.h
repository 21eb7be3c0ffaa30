// Distributed notifications: the observer base of the core classes, the immediate and delayed
// posts, and the selector-style registrations of window controllers and other Qt objects.
// Every post and registration carries the object "com.velmont.quorvane.notification", so
// observers see only the system's own notifications of a name.
#pragma once

#include <QObject>
#include <functional>

#include "CFMethods/CFContainer.h"
#include "XCAF/XEventLoopTimer.h"

class XNotificationCenter {
 public:
  XNotificationCenter();
  // Registrations belong to the object that made them: a copy starts with none, and
  // assignment keeps the target's own.
  XNotificationCenter(const XNotificationCenter& inOther);
  XNotificationCenter& operator=(const XNotificationCenter&) { return *this; }

  // No test for an earlier registration of the same name; the name is then heard once.
  virtual void AddObserver(CFStringRef inName);
  // Every registration of the name; a name never added is ignored.
  virtual void RemoveObserver(CFStringRef inName);
  virtual void RemoveAllObservers();
  // Called on the main loop. Derived classes handle their names and pass the others here.
  virtual void HandleNotification(CFStringRef inName, CFDictionaryRef inUserInfo);
  virtual ~XNotificationCenter();

  static void PostNotification(CFStringRef inName, CFDictionaryRef inUserInfo, Boolean inDeliverImmediately);
  // Cannot be cancelled; the caller may change or release its dictionary at once.
  static void PostNotificationDelayed(CFStringRef inName, CFDictionaryRef inUserInfo, double inDelay);

 protected:
  // The name of every registration, in order (a name may stand more than once).
  CFMutableArrayRef mRegistered;
};

// A one-shot timer that posts its notification and deletes itself.
class XNotificationCenterPostDelayed : public XEventLoopTimer {
 public:
  XNotificationCenterPostDelayed(CFStringRef inName, CFDictionaryRef inUserInfo, double inDelay);
  void Fire() override;

 private:
  CFContainer<CFStringRef> mName;
  CFContainer<CFDictionaryRef> mUserInfo;  // an immutable copy, or NULL
};

// The selector path. One selector per observer and name (adding a name again replaces it); an
// observer's registrations end when it is destroyed at the latest.
typedef std::function<void(CFStringRef inName, CFDictionaryRef inUserInfo)> XNotificationSelector;
void AddNSNotificationObserver(QObject* inObserver, XNotificationSelector inSelector, CFStringRef inName);
void RemoveNSNotificationObserver(QObject* inObserver);
void RemoveNSNotificationObserverForName(QObject* inObserver, CFStringRef inName);
