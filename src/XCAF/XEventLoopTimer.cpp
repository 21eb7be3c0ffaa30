#include "XCAF/XEventLoopTimer.h"

#include "CFMethods/XAssert.h"
#include "XCAF/XCoreFoundation.h"
#include "XCAF/XException.h"

XEventLoopTimer::XEventLoopTimer(const EventLoopRef& inEventLoop, const double& inFireDelay,
                                 const double& inInterval)
    : mTimerProc(nullptr),
      mTimeRef(nullptr),
      mEventLoop(inEventLoop),
      mFireDelay(inFireDelay),
      mInterval(inInterval) {
  mTimerProc = NewEventLoopTimerUPP(XEventLoopTimerCallback);
  XThrowIfNot(mTimerProc);
  XAssertNoErr( InstallEventLoopTimer( mEventLoop, mFireDelay, mInterval, mTimerProc, this, &mTimeRef ) );
}

XEventLoopTimer::~XEventLoopTimer() {
  RemoveTimer();
  DisposeEventLoopTimerUPP(mTimerProc);
}

void XEventLoopTimer::RemoveTimer() {
  if (!mTimeRef) return;
  // Cleared first, so nothing reaches a timer that is being removed.
  EventLoopTimerRef theTimerRef = mTimeRef;
  mTimeRef = nullptr;
  XAssertNoErr( RemoveEventLoopTimer( theTimerRef ) );
}

void XEventLoopTimer::SetNextFireTime(const double& inFireDelay) {
  if (mTimeRef)
    XAssertNoErr( SetEventLoopTimerNextFireTime( mTimeRef, inFireDelay ) );
  else
    XAssert( false );
}

void XEventLoopTimer::SetInterval(const double& inInterval) {
  RemoveTimer();
  mInterval = inInterval;
  const double fireDelay = inInterval;
  XAssertNoErr( InstallEventLoopTimer( mEventLoop, fireDelay, mInterval, mTimerProc, this, &mTimeRef ) );
}

void XEventLoopTimerCallback(EventLoopTimerRef, void* inUserData) {
  if (!inUserData) return;
  try {
    static_cast<XEventLoopTimer*>(inUserData)->Fire();
  } catch (...) {
    // Whatever Fire throws is logged and goes no further: the event loop must never see it.
    try {
      XLogUncaughtCurrentException(CFSTR("XEventLoopTimerCallback"));
    } catch (...) {
    }
  }
}
