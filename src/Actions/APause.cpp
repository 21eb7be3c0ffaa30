#include "Actions/APause.h"

#include <cmath>

#include "Carbon/EventLoopTimers.h"
#include "CFMethods/CFContainer.h"
#include "CFMethods/CFFunctions.h"

void APause::SaveToDictionary(CFMutableDictionaryRef outDictionary) const {
  CFContainer<CFNumberRef> seconds(CFNumberCreate(kCFAllocatorDefault, kCFNumberDoubleType, &mSeconds));
  outDictionary->SetValue(CFSTR("Seconds"), seconds.Get());
}

void APause::LoadFromDictionary(CFDictionaryRef inDictionary) {
  mSeconds = kDefaultSeconds;
  CFNumberRef stored;
  if (!inDictionary->Get(CFSTR("Seconds"), stored)) return;
  // An integer too wide for a double reads as its nearest double, which is good enough for a wait.
  double seconds = 0;
  CFNumberGetValue(stored, kCFNumberDoubleType, &seconds);
  // A wait of NaN or infinity would never end, nor would its time-out.
  if (std::isfinite(seconds)) mSeconds = seconds;
}

CFStringRef APause::GetTitle() const {
  CFCS format(CopyLocalizedString(CFSTR("hkPauseTitleFormat")));
  return CreateStringWithFormat(format.Get(), mSeconds);
}

float APause::DoAction() {
  mStartTime = GetCurrentEventTime();
  return 0.0f;
}

bool APause::IsActionCompleted() { return GetCurrentEventTime() >= mStartTime + mSeconds; }
