// The base of every timed activity: installs one event-loop timer on construction, calls
// Fire each time it fires, keeps exceptions out of the event loop, and removes the timer on
// destruction.
#pragma once

#include "CoreFoundation/CFBase.h"
#include "Carbon/EventLoopTimers.h"

class XEventLoopTimer {
 public:
  // inInterval kEventDurationForever (-1.0) makes a timer that fires once; inFireDelay
  // kEventDurationForever one that waits for SetNextFireTime.
  XEventLoopTimer(const EventLoopRef& inEventLoop, const double& inFireDelay, const double& inInterval);
  XEventLoopTimer(const XEventLoopTimer&) = delete;
  XEventLoopTimer& operator=(const XEventLoopTimer&) = delete;

  // May delete the object; nothing touches it after Fire returns.
  virtual void Fire() = 0;
  virtual ~XEventLoopTimer();

  // A new delay before the next fire, same period; kEventDurationForever: no next fire.
  void SetNextFireTime(const double& inFireDelay);
  // A new period, which also delays the next fire by one period.
  void SetInterval(const double& inInterval);

 private:
  void RemoveTimer();

  EventLoopTimerUPP mTimerProc;
  EventLoopTimerRef mTimeRef;  // NULL when none is installed
  EventLoopRef mEventLoop;
  double mFireDelay;
  double mInterval;
};

// The event-loop call-back: calls the timer's Fire and lets no exception through.
void XEventLoopTimerCallback(EventLoopTimerRef inTimer, void* inUserData);
