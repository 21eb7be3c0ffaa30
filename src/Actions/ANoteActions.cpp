#include "Actions/ANoteActions.h"

#include "Notifications/DesktopNotifications.h"

float AGrowl::DoAction() {
  GrowlApplicationBridge::NotifyWithTitle(mTitle.Get(), mText.Get(), CFSTR("Growl Action"), 0, false);
  return 20.0f;
}
