#include "Actions/ACancel.h"

#include "Actions/HExecuteActionListManager.h"
#include "Notifications/DesktopNotifications.h"

float ACancel::DoAction() {
  GrowlApplicationBridge::NotifyWithTitle(CFSTR("Quorvane Engine"), GetTitleNS(), CFSTR("Macro Cancelled"), 0, false);
  HExecuteActionListManager::CancelAllMacros();
  return 10.0f;
}
