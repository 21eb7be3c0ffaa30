// Event-loop timers with the Carbon call shapes, on the run loop's timers.
#pragma once

#include "CoreFoundation/CFBase.h"

typedef double EventTime;
typedef EventTime EventTimerInterval;
#define kEventDurationSecond ((EventTime) 1.0)
#define kEventDurationMillisecond ((EventTime)(kEventDurationSecond / 1000))
#define kEventDurationNoWait ((EventTime) 0.0)
#define kEventDurationForever ((EventTime)(-1.0))

struct OpaqueEventLoopRef;
typedef OpaqueEventLoopRef* EventLoopRef;
struct OpaqueEventLoopTimerRef;
typedef OpaqueEventLoopTimerRef* EventLoopTimerRef;

typedef void (*EventLoopTimerProcPtr)(EventLoopTimerRef inTimer, void* inUserData);
typedef EventLoopTimerProcPtr EventLoopTimerUPP;

EventLoopRef GetMainEventLoop();
// There is one loop, the main thread's.
EventLoopRef GetCurrentEventLoop();
EventTime GetCurrentEventTime();

EventLoopTimerUPP NewEventLoopTimerUPP(EventLoopTimerProcPtr userRoutine);
void DisposeEventLoopTimerUPP(EventLoopTimerUPP userUPP);

// An interval of zero or less makes a timer that fires once; it stays installed and
// SetEventLoopTimerNextFireTime can make it fire again. A fire delay of kEventDurationForever
// (for either call) means no fire until SetEventLoopTimerNextFireTime gives a time; other
// delays below zero are already due.
OSStatus InstallEventLoopTimer(EventLoopRef inEventLoop, EventTimerInterval inFireDelay, EventTimerInterval inInterval,
                               EventLoopTimerUPP inTimerProc, void* inTimerData, EventLoopTimerRef* outTimer);
OSStatus SetEventLoopTimerNextFireTime(EventLoopTimerRef inTimer, EventTimerInterval inNextFire);
OSStatus RemoveEventLoopTimer(EventLoopTimerRef inTimer);
