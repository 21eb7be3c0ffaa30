#include "StatusItem/StatusItemController.h"
#include "StatusItem/StatusItemIconRotation.h"
#include "XCAF/XErrorHandler.h"

void CreateStatusItemController() {
  XLog("StatusItem", CFSTR("CreateStatusItemController"));
  if (!StatusItemController::Shared()) new StatusItemController;
}

void DestroyStatusItemController() {
  XLog("StatusItem", CFSTR("DestroyStatusItemController"));
  if (StatusItemController* controller = StatusItemController::Shared()) {
    controller->stop();
    delete controller;
  }
}

void StartStatusItemIconRotation() {
  if (StatusItemController* controller = StatusItemController::Shared()) controller->startRotatingIcon();
}

void StopStatusItemIconRotation() {
  if (StatusItemController* controller = StatusItemController::Shared()) controller->stopRotatingIcon();
}
