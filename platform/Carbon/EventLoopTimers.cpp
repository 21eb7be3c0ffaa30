#include "Carbon/EventLoopTimers.h"

#include "CoreFoundation/RunLoop.h"

namespace {

struct MainLoop {};
MainLoop gMainLoop;

// The timer behind an EventLoopTimerRef.
struct Timer {
  EventLoopTimerUPP proc;
  void* userData;
  double interval;
  qvcf::RunLoopTimer timer;

  Timer(EventLoopTimerUPP p, void* data, double inInterval)
      : proc(p), userData(data), interval(inInterval), timer([this] { proc(Ref(), userData); }) {}
  EventLoopTimerRef Ref() { return reinterpret_cast<EventLoopTimerRef>(this); }
};

Timer* T(EventLoopTimerRef ref) { return reinterpret_cast<Timer*>(ref); }

// Forever means no fire until a new fire time is set; any other delay below zero is already due.
void ScheduleNextFire(Timer* inTimer, EventTimerInterval inFireDelay) {
  if (inFireDelay == kEventDurationForever)
    inTimer->timer.Cancel();
  else
    inTimer->timer.Schedule(inFireDelay < 0 ? 0 : inFireDelay, inTimer->interval);
}

}  // namespace

EventLoopRef GetMainEventLoop() { return reinterpret_cast<EventLoopRef>(&gMainLoop); }
EventLoopRef GetCurrentEventLoop() { return GetMainEventLoop(); }

// Follows the run loop's clock, so that tests driving virtual time drive event times too.
EventTime GetCurrentEventTime() { return qvcf::RunLoopMonotonicNow(); }

EventLoopTimerUPP NewEventLoopTimerUPP(EventLoopTimerProcPtr userRoutine) { return userRoutine; }
void DisposeEventLoopTimerUPP(EventLoopTimerUPP) {}

OSStatus InstallEventLoopTimer(EventLoopRef inEventLoop, EventTimerInterval inFireDelay, EventTimerInterval inInterval,
                               EventLoopTimerUPP inTimerProc, void* inTimerData, EventLoopTimerRef* outTimer) {
  if (outTimer) *outTimer = nullptr;
  if (inEventLoop != GetMainEventLoop() || !inTimerProc || !outTimer) return paramErr;
  auto* t = new Timer(inTimerProc, inTimerData, inInterval);
  ScheduleNextFire(t, inFireDelay);
  *outTimer = t->Ref();
  return noErr;
}

OSStatus SetEventLoopTimerNextFireTime(EventLoopTimerRef inTimer, EventTimerInterval inNextFire) {
  if (!inTimer) return paramErr;
  ScheduleNextFire(T(inTimer), inNextFire);
  return noErr;
}

OSStatus RemoveEventLoopTimer(EventLoopTimerRef inTimer) {
  if (!inTimer) return paramErr;
  delete T(inTimer);
  return noErr;
}
