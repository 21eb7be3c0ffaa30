#include "Actions/HButtonAndMenuFailure.h"

#include "CFMethods/CFContainer.h"
#include "CFMethods/CFFunctions.h"
#include "Notifications/DesktopNotifications.h"
#include "Utility/NSStringExtensions.h"

bool ReportButtonOrMenuFailure(CFStringRef inMessage, bool inStopOnFailure) {
  if (!inStopOnFailure) return false;
  CFCS description(CreateStringWithFormat(NSStringZXExtension::localized(CFSTR("MacroCancelledFormat")), inMessage));
  GrowlApplicationBridge::NotifyWithTitle(CFSTR("Quorvane Engine"), description.Get(), CFSTR("Macro Cancelled"), 0, false);
  return true;
}
