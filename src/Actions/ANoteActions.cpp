#include "Actions/ANoteActions.h"

#include "Carbon/EventLoopTimers.h"
#include "CFMethods/CFFunctions.h"
#include "Notifications/DesktopNotifications.h"
#include "Utility/TokenText.h"

float AGrowl::DoAction() {
  float seconds = 0;
  CFCS title(ExpandTextTokens(mTitle.Get(), &seconds));
  CFCS text(ExpandTextTokens(mText.Get(), &seconds));
  GrowlApplicationBridge::NotifyWithTitle(title.Get(), text.Get(), CFSTR("Growl Action"), 0, false);
  return 20.0f;
}

AAlert::~AAlert() { delete mAlert; }

float AAlert::DoAction() {
  mStop = false;
  delete mAlert;
  mStartTime = GetCurrentEventTime();
  CFCS continueButton(CopyLocalizedString(CFSTR("AlertContinueButton")));
  CFCS stopButton(CopyLocalizedString(CFSTR("AlertStopButton")));
  float seconds = 0;
  CFCS text(ExpandTextTokens(mText.Get(), &seconds));
  mAlert = new ZXAlert(this, mTitle.Get(), text.Get(), continueButton.Get(), stopButton.Get());
  return seconds;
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
