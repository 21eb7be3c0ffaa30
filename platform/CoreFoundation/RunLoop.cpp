#include "CoreFoundation/RunLoop.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <algorithm>
#include <cmath>
#include <ctime>
#include <set>
#include <tuple>
#include <vector>

#include "CoreFoundation/CFDate.h"
#include "CoreFoundation/CallBarrier.h"

namespace qvcf {

struct ManualClockState;

struct RunLoopTimer::State {
  std::function<void()> callback;
  bool scheduled = false;
  double interval = 0;
  UInt64 sequence = 0;  // orders timers that fall due at the same instant
  double due = 0;       // the next fire on the monotonic clock (the manual clock's own under one)
  bool armed = false;   // on the real loop's schedule
  ManualClockState* manual = nullptr;
  bool firing = false;
  bool destroyed = false;

  void Fire();
};

struct ManualClockState {
  double now;               // monotonic: what timers and event times follow
  double wallOffset = 0;    // the wall clock minus now, changed by StepWallClock only
  std::vector<RunLoopTimer::State*> timers;
  UInt64 sequence = 0;
};

namespace {

ManualClockState* gManual = nullptr;

CFAbsoluteTime RealNow() {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9 - kCFAbsoluteTimeIntervalSince1970;
}

double MonotonicNow() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

// Every timer of the real loop on one timerfd watched by the main loop: the kernel wakes us
// at the earliest due time to the microsecond, and periods stay on their own grid. (Qt's own
// timers have millisecond resolution and re-anchor a late timer to the moment it ran.)
class RealTimeSchedule {
 public:
  static RealTimeSchedule& Get() {
    static RealTimeSchedule schedule;
    return schedule;
  }

  void Arm(RunLoopTimer::State* s) {
    s->armed = true;
    mSequence += 1;
    s->sequence = mSequence;
    mDue.insert({s->due, s->sequence, s});
    Rearm();
  }
  void Disarm(RunLoopTimer::State* s) {
    if (!s->armed) return;
    s->armed = false;
    mDue.erase({s->due, s->sequence, s});
    Rearm();
  }

 private:
  using Key = std::tuple<double, UInt64, RunLoopTimer::State*>;

  RealTimeSchedule() {
    mFd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (mFd >= 0) {
      mNotifier = new QSocketNotifier(mFd, QSocketNotifier::Read);
      QObject::connect(mNotifier, &QSocketNotifier::activated, [this] { FireDue(); });
    }
  }

  void Rearm() {
    if (mFd < 0 || mFiring) return;
    struct itimerspec spec = {};
    if (!mDue.empty()) {
      double due = std::get<0>(*mDue.begin());
      // Zero would disarm the fd: something already due fires on the next pass.
      if (due <= 0) due = 1e-9;
      spec.it_value.tv_sec = static_cast<time_t>(due);
      spec.it_value.tv_nsec = static_cast<long>((due - std::floor(due)) * 1e9);
      if (spec.it_value.tv_sec == 0 && spec.it_value.tv_nsec == 0) spec.it_value.tv_nsec = 1;
    }
    timerfd_settime(mFd, TFD_TIMER_ABSTIME, &spec, nullptr);
  }

  void FireDue() {
    UInt64 expirations;
    while (read(mFd, &expirations, sizeof expirations) > 0) {
    }
    const double now = MonotonicNow();
    mFiring = true;
    // Timers that fall due while these run wait for the next pass, so a busy period never
    // starves the rest of the loop.
    while (!mDue.empty() && std::get<0>(*mDue.begin()) <= now) {
      RunLoopTimer::State* s = std::get<2>(*mDue.begin());
      mDue.erase(mDue.begin());
      s->armed = false;
      s->Fire();
    }
    mFiring = false;
    Rearm();
  }

  int mFd = -1;
  QSocketNotifier* mNotifier = nullptr;
  std::set<Key> mDue;
  UInt64 mSequence = 0;
  bool mFiring = false;
};

void Detach(ManualClockState* clock, RunLoopTimer::State* s) {
  auto& v = clock->timers;
  v.erase(std::remove(v.begin(), v.end(), s), v.end());
}

}  // namespace

CFAbsoluteTime RunLoopNow() { return gManual ? gManual->now + gManual->wallOffset : RealNow(); }

double RunLoopMonotonicNow() { return gManual ? gManual->now : MonotonicNow(); }


// Re-arms first (so the period stays anchored to the first fire), then calls back. The
// callback may destroy the timer; nothing of it is touched afterwards unless it survived.
void RunLoopTimer::State::Fire() {
  if (!scheduled) return;
  if (interval > 0) {
    const double now = manual ? manual->now : MonotonicNow();
    due += interval;
    if (due < now - interval) due = now + interval;  // after a long stall, don't fire a burst
    if (manual)
      sequence = ++manual->sequence;
    else
      RealTimeSchedule::Get().Arm(this);
  } else {
    scheduled = false;
    // Off the clock's list, the timer must not keep the clock either: the clock may go before
    // the timer does.
    if (manual) Detach(manual, this);
    manual = nullptr;
  }
  firing = true;
  // A callback that throws must not take the loop's other timers with it.
  qvcf::SafeCall("run-loop timer", callback);
  firing = false;
  if (destroyed) delete this;
}

RunLoopTimer::RunLoopTimer(std::function<void()> callback) : mState(new State) {
  mState->callback = std::move(callback);
}

RunLoopTimer::~RunLoopTimer() {
  Cancel();
  if (mState->firing)
    mState->destroyed = true;
  else
    delete mState;
}

void RunLoopTimer::Schedule(double delay, double interval) {
  Cancel();
  State* s = mState;
  s->scheduled = true;
  s->interval = interval;
  s->due = RunLoopMonotonicNow() + std::max(0.0, delay);
  if (gManual) {
    s->manual = gManual;
    s->sequence = ++gManual->sequence;
    gManual->timers.push_back(s);
  } else {
    RealTimeSchedule::Get().Arm(s);
  }
}

void RunLoopTimer::Cancel() {
  State* s = mState;
  s->scheduled = false;
  if (s->manual) {
    Detach(s->manual, s);
    s->manual = nullptr;
  }
  if (s->armed) RealTimeSchedule::Get().Disarm(s);
}

bool RunLoopTimer::IsScheduled() const { return mState->scheduled; }

CFAbsoluteTime RunLoopTimer::NextFireTime() const {
  return mState->scheduled ? RunLoopNow() + (mState->due - RunLoopMonotonicNow()) : 0;
}

ManualRunLoopClock::ManualRunLoopClock(CFAbsoluteTime start) : mPrevious(gManual) {
  gManual = new ManualClockState{start, 0, {}, 0};
}

ManualRunLoopClock::~ManualRunLoopClock() {
  ManualClockState* clock = gManual;
  gManual = static_cast<ManualClockState*>(mPrevious);
  for (RunLoopTimer::State* s : clock->timers) {
    s->scheduled = false;
    s->manual = nullptr;
  }
  delete clock;
}

namespace {
RunLoopTimer::State* EarliestDue(ManualClockState* clock, double limit) {
  RunLoopTimer::State* best = nullptr;
  for (RunLoopTimer::State* s : clock->timers) {
    if (s->due > limit) continue;
    if (!best || s->due < best->due || (s->due == best->due && s->sequence < best->sequence)) best = s;
  }
  return best;
}
}  // namespace

void ManualRunLoopClock::Advance(double seconds) {
  const double target = gManual->now + std::max(0.0, seconds);
  // A little slack so that a step onto a due time still reaches it: absolute times near 8e8 s
  // carry about 1e-7 s of rounding, and timers are scheduled in milliseconds anyway.
  const double slack = 1e-6;
  while (RunLoopTimer::State* s = EarliestDue(gManual, target + slack)) {
    gManual->now = std::max(gManual->now, s->due);
    s->Fire();
  }
  gManual->now = target;
}

bool ManualRunLoopClock::AdvanceToNextTimer() {
  RunLoopTimer::State* s = EarliestDue(gManual, INFINITY);
  if (!s) return false;
  gManual->now = std::max(gManual->now, s->due);
  s->Fire();
  return true;
}

double ManualRunLoopClock::Now() const { return gManual->now; }

void ManualRunLoopClock::StepWallClock(double seconds) { gManual->wallOffset += seconds; }

size_t ManualRunLoopClock::ScheduledTimerCount() const { return gManual->timers.size(); }

}  // namespace qvcf
