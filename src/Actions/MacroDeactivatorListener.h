// The one listener that tells open palettes and activated macro groups to give up: it posts
// "MacroDeactivator" at the next key press anywhere, when a macro is about to run, when the
// macros were adjusted for a new front application and when they are reloaded. It exists while
// anyone uses it.
#pragma once

#include "HIFramework/TEventHandler.h"
#include "XCAF/XNotificationCenter.h"

class MacroDeactivatorListener : public XNotificationCenter, public TEventHandler {
 public:
  // The first use creates the listener; the use that ends the last one deletes it.
  static void Acquire();
  static void Release();

  void HandleNotification(CFStringRef inName, CFDictionaryRef inUserInfo) override;
  // Posts on a key press and lets the key go on to where it was going.
  OSStatus HandleEvent(EventHandlerCallRef inCallRef, TCarbonEvent& inEvent) override;
  EventTargetRef GetEventTarget() override;

 private:
  MacroDeactivatorListener();
  ~MacroDeactivatorListener() override;

  static void PostDeactivator();
};
