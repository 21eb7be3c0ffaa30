#include "Utility/ZXAlert.h"

#include "Utility/ZXAlertController.h"

ZXAlert::ZXAlert(ZXAlertResultReceiver* inReceiver, CFStringRef inTitle, CFStringRef inExplanation,
                 CFStringRef inButton1, CFStringRef inButton2)
    : mController(new ZXAlertController), mReceiver(inReceiver) {
  mController->setParentAlert(this);
  mController->setTitleText(inTitle);
  mController->setExplanationText(inExplanation);
  mController->setButton1Text(inButton1);
  mController->setButton2Text(inButton2);
  mController->showWindow();
}

ZXAlert::~ZXAlert() {
  if (ZXAlertController* controller = mController) {
    mController = NULL;
    controller->setParentAlert(NULL);
    controller->sendClose();
  }
}

void ZXAlert::ReportResult(SInt32 inResult) {
  mController = NULL;
  if (ZXAlertResultReceiver* receiver = mReceiver) {
    mReceiver = NULL;
    receiver->AlertResult(inResult);
  }
  delete this;
}
