#include "RunLoop.h"

#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <vector>

#include "CFDate.h"

namespace qvcf {

struct ManualClockState;

struct RunLoopTimer::State {
  std::function<void()> callback;
  bool scheduled = false;
  CFAbsoluteTime next = 0;
  double interval = 0;
  UInt64 sequence = 0;  // orders timers that fall due at the same instant
  QTimer* qtimer = nullptr;
  ManualClockState* manual = nullptr;
  bool firing = false;
  bool destroyed = false;

  void Fire();
  void ArmQt();
};

struct ManualClockState {
  CFAbsoluteTime now;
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

std::chrono::milliseconds ToMilliseconds(double seconds) {
  return std::chrono::milliseconds(std::max<long long>(0, std::llround(seconds * 1000.0)));
}

void Detach(ManualClockState* clock, RunLoopTimer::State* s) {
  auto& v = clock->timers;
  v.erase(std::remove(v.begin(), v.end(), s), v.end());
}

}  // namespace

CFAbsoluteTime RunLoopNow() { return gManual ? gManual->now : RealNow(); }

double RunLoopMonotonicNow() {
  if (gManual) return gManual->now;
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

void RunLoopTimer::State::ArmQt() {
  if (!qtimer) {
    qtimer = new QTimer;
    qtimer->setTimerType(Qt::PreciseTimer);
    qtimer->setSingleShot(true);
    QObject::connect(qtimer, &QTimer::timeout, [this] { Fire(); });
  }
  qtimer->start(ToMilliseconds(next - RealNow()));
}

// Re-arms first (so the period stays anchored to the first fire), then calls back. The
// callback may destroy the timer; nothing of it is touched afterwards unless it survived.
void RunLoopTimer::State::Fire() {
  if (!scheduled) return;
  if (interval > 0) {
    CFAbsoluteTime now = RunLoopNow();
    next += interval;
    if (next < now - interval) next = now + interval;  // after a long stall, don't fire a burst
    if (manual)
      sequence = ++manual->sequence;
    else
      ArmQt();
  } else {
    scheduled = false;
    if (manual) Detach(manual, this);
  }
  firing = true;
  callback();
  firing = false;
  if (destroyed) delete this;
}

RunLoopTimer::RunLoopTimer(std::function<void()> callback) : mState(new State) {
  mState->callback = std::move(callback);
}

RunLoopTimer::~RunLoopTimer() {
  Cancel();
  if (mState->qtimer) {
    if (mState->firing)
      mState->qtimer->deleteLater();
    else
      delete mState->qtimer;
    mState->qtimer = nullptr;
  }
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
  s->next = RunLoopNow() + std::max(0.0, delay);
  if (gManual) {
    s->manual = gManual;
    s->sequence = ++gManual->sequence;
    gManual->timers.push_back(s);
  } else {
    s->ArmQt();
  }
}

void RunLoopTimer::Cancel() {
  State* s = mState;
  s->scheduled = false;
  if (s->manual) {
    Detach(s->manual, s);
    s->manual = nullptr;
  }
  if (s->qtimer) s->qtimer->stop();
}

bool RunLoopTimer::IsScheduled() const { return mState->scheduled; }

CFAbsoluteTime RunLoopTimer::NextFireTime() const { return mState->scheduled ? mState->next : 0; }

ManualRunLoopClock::ManualRunLoopClock(CFAbsoluteTime start) {
  gManual = new ManualClockState{start, {}, 0};
}

ManualRunLoopClock::~ManualRunLoopClock() {
  ManualClockState* clock = gManual;
  gManual = nullptr;
  for (RunLoopTimer::State* s : clock->timers) {
    s->scheduled = false;
    s->manual = nullptr;
  }
  delete clock;
}

namespace {
RunLoopTimer::State* EarliestDue(ManualClockState* clock, CFAbsoluteTime limit) {
  RunLoopTimer::State* best = nullptr;
  for (RunLoopTimer::State* s : clock->timers) {
    if (s->next > limit) continue;
    if (!best || s->next < best->next || (s->next == best->next && s->sequence < best->sequence)) best = s;
  }
  return best;
}
}  // namespace

void ManualRunLoopClock::Advance(double seconds) {
  CFAbsoluteTime target = gManual->now + std::max(0.0, seconds);
  // A little slack so that a step onto a due time still reaches it: absolute times near 8e8 s
  // carry about 1e-7 s of rounding, and timers are scheduled in milliseconds anyway.
  const double slack = 1e-6;
  while (RunLoopTimer::State* s = EarliestDue(gManual, target + slack)) {
    gManual->now = std::max(gManual->now, s->next);
    s->Fire();
  }
  gManual->now = target;
}

bool ManualRunLoopClock::AdvanceToNextTimer() {
  RunLoopTimer::State* s = EarliestDue(gManual, INFINITY);
  if (!s) return false;
  gManual->now = std::max(gManual->now, s->next);
  s->Fire();
  return true;
}

CFAbsoluteTime ManualRunLoopClock::Now() const { return gManual->now; }

size_t ManualRunLoopClock::ScheduledTimerCount() const { return gManual->timers.size(); }

}  // namespace qvcf
