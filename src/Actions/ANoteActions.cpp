#include "Actions/ANoteActions.h"

#include "Carbon/EventLoopTimers.h"
#include "CFMethods/CFFunctions.h"
#include "Notifications/DesktopNotifications.h"

float AGrowl::DoAction() {
  GrowlApplicationBridge::NotifyWithTitle(mTitle.Get(), mText.Get(), CFSTR("Growl Action"), 0, false);
  return 20.0f;
}

AAlert::~AAlert() { delete mAlert; }

float AAlert::DoAction() {
  mStop = false;
  delete mAlert;
  mStartTime = GetCurrentEventTime();
  CFCS continueButton(CopyLocalizedString(CFSTR("AlertContinueButton")));
  CFCS stopButton(CopyLocalizedString(CFSTR("AlertStopButton")));
  mAlert = new ZXAlert(this, mTitle.Get(), mText.Get(), continueButton.Get(), stopButton.Get());
  return 0.0f;
}

void AAlert::AlertResult(SInt32 inResult) {
  mStop = inResult == 2;
  // The alert deletes itself once it has reported.
  mAlert = nullptr;
}

bool AAlert::IsActionCompleted() {
  if (mAlert && GetCurrentEventTime() - mStartTime >= kAnswerTimeout) {
    delete mAlert;
    mAlert = nullptr;
  }
  return mAlert == nullptr;
}
