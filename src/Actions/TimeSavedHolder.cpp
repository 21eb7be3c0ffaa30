#include "Actions/TimeSavedHolder.h"

#include "CFMethods/CFContainer.h"
#include "CFMethods/CFFunctions.h"
#include "Defines/ZXPreferenceKeys.h"
#include "XCAF/ZXPreferences.h"
#include "XCAF/XNotificationCenter.h"

namespace {

TimeSavedHolder* gTimeSavedHolder = NULL;

constexpr double kSaveInterval = 10.0;

}  // namespace

void AddTimeSaved(float inSeconds) {
  if (!gTimeSavedHolder) gTimeSavedHolder = new TimeSavedHolder;
  gTimeSavedHolder->Add(inSeconds);
}

// The timer is armed only while a change waits to be saved, so an idle engine never wakes for
// it; a change is saved at most ten seconds after it was made, and saves stay at least ten
// seconds apart.
TimeSavedHolder::TimeSavedHolder()
    : XEventLoopTimer(GetMainEventLoop(), kSaveInterval, kEventDurationForever),
      mTimeSaved(kDefault_TimeSaved),
      mTimeSavedV4(kDefault_TimeSavedV4),
      mDirty(false),
      mArmed(true) {
  ZXPreferences::GetFloat(kPref_TimeSaved, &mTimeSaved, kDefault_TimeSaved);
  ZXPreferences::GetFloat(kPref_TimeSavedV4, &mTimeSavedV4, kDefault_TimeSavedV4);
}

TimeSavedHolder::~TimeSavedHolder() {
  if (gTimeSavedHolder == this) gTimeSavedHolder = NULL;
  Save();
}

void TimeSavedHolder::SaveNow() {
  if (gTimeSavedHolder) gTimeSavedHolder->Save();
}

void TimeSavedHolder::DeleteForTesting() { delete gTimeSavedHolder; }

void TimeSavedHolder::Add(float inSeconds) {
  mTimeSaved += inSeconds;
  mTimeSavedV4 += inSeconds;
  mDirty = true;
  if (!mArmed) {
    mArmed = true;
    SetNextFireTime(kSaveInterval);
  }
}

void TimeSavedHolder::HandleTimerEvent() {
  mArmed = false;
  if (mDirty) Save();
}

void TimeSavedHolder::Save() {
  ZXPreferences::SetFloat(kPref_TimeSaved, mTimeSaved);
  ZXPreferences::SetFloat(kPref_TimeSavedV4, mTimeSavedV4);
  mDirty = false;

  CFContainer<CFMutableDictionaryRef> userInfo(CreateMutableDictionary(1));
  CFContainer<CFNumberRef> total(CFNumberCreate(kCFAllocatorDefault, kCFNumberFloat32Type, &mTimeSaved));
  userInfo->SetValue(CFSTR("TimeSaved"), total.Get());
  XNotificationCenter::PostNotification(CFSTR("ZX_TimeSavedUpdated"), userInfo.Get(), true);
}
