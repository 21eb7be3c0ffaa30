#include "Triggers/TTimeTriggerManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Carbon/EventLoopTimers.h"
#include "CoreFoundation/CFDate.h"
#include "CoreFoundation/RunLoop.h"
#include "Triggers/TTimeTrigger.h"
#include "CFMethods/XAssert.h"
#include "XCAF/XErrorHandler.h"

namespace {

std::set<TimeTriggerTimer*>& Timers() {
  static std::set<TimeTriggerTimer*> sTimers;
  return sTimers;
}

bool gLaunchedAsLoginItem = false;

// A timer that comes due a little before its wall-clock time (the two clocks round apart)
// fires all the same; one further off finds the wall clock moved back and waits again.
constexpr double kEarlyFireTolerance = 0.5;

// How often the wall clock is compared with the monotonic one, and by how much it must have
// moved to count as stepped.
constexpr double kClockStepCheckInterval = 5.0;
constexpr double kClockStepThreshold = 1.0;

double WallMinusMonotonic() { return CFAbsoluteTimeGetCurrent() - qvcf::RunLoopMonotonicNow(); }

TTimeTrigger* TimeTriggerOf(TBaseTrigger* inTrigger) { return dynamic_cast<TTimeTrigger*>(inTrigger); }

}  // namespace

// Timers wait on the monotonic clock; a time trigger's time is on the wall clock. When the wall
// clock is set (by hand, by a time server, by a resume the monotonic clock did not see) every
// timer is armed again for its time.
class TTimeTriggerManager::ClockStepWatch : public XEventLoopTimer {
 public:
  ClockStepWatch()
      : XEventLoopTimer(GetMainEventLoop(), kClockStepCheckInterval, kClockStepCheckInterval),
        mOffset(WallMinusMonotonic()) {}
  void Fire() override {
    const double offset = WallMinusMonotonic();
    if (std::fabs(offset - mOffset) < kClockStepThreshold) return;
    XLog("TimeTrigger", CFSTR("Wall clock moved by %.1f seconds: re-arming %ld timers"), offset - mOffset,
         static_cast<long>(Timers().size()));
    mOffset = offset;
    TTimeTriggerManager::RearmAllTimers();
  }

 private:
  double mOffset;
};

TimeTriggerTimer::TimeTriggerTimer(TTimeTrigger* inTrigger)
    : XEventLoopTimer(GetMainEventLoop(), kEventDurationForever, kEventDurationForever),
      mTrigger(inTrigger),
      mFireTime(-1.0) {
  Arm();
  Timers().insert(this);
}

TimeTriggerTimer::~TimeTriggerTimer() { Timers().erase(this); }

const std::set<TimeTriggerTimer*>& TimeTriggerTimer::LiveTimers() { return Timers(); }

void TimeTriggerTimer::Arm() {
  const CFAbsoluteTime now = CFAbsoluteTimeGetCurrent();
  mFireTime = mTrigger->GetNextFireTime(now);
  SetNextFireTime(mFireTime < 0 ? kEventDurationForever : mFireTime - now);
}

void TimeTriggerTimer::Fire() {
  const CFAbsoluteTime now = CFAbsoluteTimeGetCurrent();
  if (mFireTime < 0 || now < mFireTime - kEarlyFireTolerance) {
    Arm();
    return;
  }
  // The next time is found from the time it was armed for, so that a timer a moment early
  // does not come round again for the same time.
  const double firedFor = mFireTime;
  mTrigger->Fire();
  // The run may have unregistered the trigger, which deletes this timer.
  if (!Timers().count(this)) return;
  const CFAbsoluteTime after = CFAbsoluteTimeGetCurrent();
  mFireTime = mTrigger->GetNextFireTime(after > firedFor ? after : firedFor);
  SetNextFireTime(mFireTime < 0 ? kEventDurationForever : mFireTime - after);
}

TTimeTriggerManager::TTimeTriggerManager() {
  AddObserver(CFSTR("ZX_SystemPowerWake"));
  AddObserver(CFSTR("ZX_PerformLaunchActions"));
}

TTimeTriggerManager::~TTimeTriggerManager() {
  RemoveAllObservers();
  delete mClockStepWatch;
}

void TTimeTriggerManager::RegisterTrigger(TBaseTrigger* inTrigger) {
  TTimeTrigger* theTrigger = TimeTriggerOf(inTrigger);
  if (!theTrigger) return;
  XAssert( !theTrigger->GetTimeTriggerRef() );
  if (theTrigger->GetTimeTriggerRef()) return;
  theTrigger->SetTimeTriggerRef(new TimeTriggerTimer(theTrigger));
  UpdateClockStepWatch();
}

void TTimeTriggerManager::UnregisterTrigger(TBaseTrigger* inTrigger) {
  TTimeTrigger* theTrigger = TimeTriggerOf(inTrigger);
  if (!theTrigger) return;
  TimeTriggerTimer* theRef = theTrigger->GetTimeTriggerRef();
  XAssert( theRef );
  theTrigger->SetTimeTriggerRef(NULL);
  delete theRef;
  UpdateClockStepWatch();
}

void TTimeTriggerManager::UpdateClockStepWatch() {
  // Login triggers have no time to keep: a clock step means nothing to them.
  const bool anyTimed = std::any_of(Timers().begin(), Timers().end(), [](const TimeTriggerTimer* inTimer) {
    return inTimer->Trigger()->GetExecuteType() != TTimeTrigger::Login;
  });
  if (!anyTimed) {
    delete mClockStepWatch;
    mClockStepWatch = nullptr;
  } else if (!mClockStepWatch) {
    mClockStepWatch = new ClockStepWatch();
  }
}

void TTimeTriggerManager::RearmAllTimers() {
  for (TimeTriggerTimer* timer : Timers()) timer->Arm();
}

void TTimeTriggerManager::SetLaunchedAsLoginItem(bool inIsLoginItem) { gLaunchedAsLoginItem = inIsLoginItem; }

namespace {

void CollectLoginTrigger(const UInt32&, TBaseTrigger* const& inTrigger, void* inContext) {
  TTimeTrigger* trigger = TimeTriggerOf(inTrigger);
  if (trigger && trigger->GetExecuteType() == TTimeTrigger::Login && trigger->GetTimeTriggerRef())
    static_cast<std::vector<UInt32>*>(inContext)->push_back(trigger->GetSerialNumber());
}

}  // namespace

void TTimeTriggerManager::HandleNotification(CFStringRef inName, CFDictionaryRef inUserInfo) {
  if (CFStringCompare(inName, CFSTR("ZX_SystemPowerWake"), 0) == kCFCompareEqualTo) {
    XLog("PowerSystem", CFSTR("Reset Timer after Wake for %ld timers"), static_cast<long>(Timers().size()));
    RearmAllTimers();
  } else if (CFStringCompare(inName, CFSTR("ZX_PerformLaunchActions"), 0) == kCFCompareEqualTo && gLaunchedAsLoginItem) {
    XLog("always", CFSTR("Daemon launched by login window. Initiating login actions."));
    std::vector<UInt32> serials;
    ForEachTrigger(CollectLoginTrigger, &serials);
    for (UInt32 serial : serials) {
      TTimeTrigger* trigger = TimeTriggerOf(GetTrigger(serial));
      if (trigger && trigger->GetTimeTriggerRef()) trigger->Fire();
    }
  }
  XNotificationCenter::HandleNotification(inName, inUserInfo);
}
