// The run loop: Qt's event loop on the main thread, with timers and a clock that tests can replace.
#pragma once

#include <functional>

#include "CoreFoundation/CFBase.h"

namespace qvcf {

// A timer on the main loop (a timerfd watched by the Qt event loop underneath). It first fires `delay` seconds after
// Schedule, then every `interval` seconds; an interval of zero or less makes it fire once.
// The callback may destroy the timer.
class RunLoopTimer {
 public:
  explicit RunLoopTimer(std::function<void()> callback);
  ~RunLoopTimer();
  RunLoopTimer(const RunLoopTimer&) = delete;
  RunLoopTimer& operator=(const RunLoopTimer&) = delete;

  void Schedule(double delay, double interval);
  void Cancel();
  bool IsScheduled() const;
  // Absolute time of the next fire, 0 when not scheduled.
  CFAbsoluteTime NextFireTime() const;

  struct State;

 private:
  State* mState;
};

// The time every part of the system reads (CFAbsoluteTimeGetCurrent reads it too).
CFAbsoluteTime RunLoopNow();
// Seconds on a clock that never jumps (since boot), or the virtual time under a manual clock.
// Timers run on it; durations the system measures are read from it.
double RunLoopMonotonicNow();

// Virtual time for tests. While one exists, RunLoopNow() and RunLoopMonotonicNow() are virtual
// and stand still, and timers scheduled meanwhile fire only from Advance, each at its own due
// time, in order. Both clocks start at `start` and move together, unless the wall clock is
// stepped on its own.
class ManualRunLoopClock {
 public:
  explicit ManualRunLoopClock(CFAbsoluteTime start = 800000000.0);
  ~ManualRunLoopClock();
  ManualRunLoopClock(const ManualRunLoopClock&) = delete;
  ManualRunLoopClock& operator=(const ManualRunLoopClock&) = delete;

  // Moves time forward by `seconds`, firing every timer that falls due on the way.
  void Advance(double seconds);
  // Fires timers up to the next due one only; returns false when none is scheduled.
  bool AdvanceToNextTimer();
  // The virtual monotonic time.
  double Now() const;
  // Moves the wall clock alone, forward or back, as a time-server correction or a resume
  // from suspend does: no timer fires and monotonic time stays.
  void StepWallClock(double seconds);
  size_t ScheduledTimerCount() const;

 private:
  // A clock made while another exists takes over until it goes, then hands time back.
  void* mPrevious;
};

}  // namespace qvcf
