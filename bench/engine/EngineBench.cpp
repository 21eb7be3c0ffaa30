// The macro engine on the real run loop: how often an idle engine wakes, how close the 1 ms
// tick comes to 1 ms with 50 macros running at once, and the CPU time of one action step.
#include <benchmark/benchmark.h>
#include <time.h>

#include <QCoreApplication>
#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Actions/HActionList.h"
#include "Actions/HBaseAction.h"
#include "Actions/HExecuteActionListManager.h"
#include "Actions/TimeSavedHolder.h"
#include "CoreFoundation/CFDate.h"
#include "support/Percentile.h"
#include "support/PrivateHome.h"
#include "support/EventLoopWaits.h"

namespace {

constexpr int kMacros = 50;

double CPUSeconds() {
  struct timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return ts.tv_sec + ts.tv_nsec * 1e-9;
}

// Every time the main thread gave up the processor of its own accord: each wake-up from an
// idle wait counts one.
long MainThreadWaits() {
  std::ifstream status("/proc/thread-self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stol(line.substr(line.find(':') + 1));
  return 0;
}

// Runs the main loop for that long, or until done says so (asked every 10 ms).
void RunLoopFor(double seconds, const std::function<bool()>& done = {}) {
  if (done)
    qvbench::RunLoopUntil(done, seconds, 0.01);
  else
    qvbench::RunLoopFor(seconds);
}

// An action that completes at once, or never, and notes when it is polled.
class BenchAction : public HBaseAction {
 public:
  explicit BenchAction(bool completes, std::vector<double>* polls = nullptr) : mCompletes(completes), mPolls(polls) {}
  void SaveToDictionary(CFMutableDictionaryRef) const override {}
  void LoadFromDictionary(CFDictionaryRef) override {}
  HBaseAction* Clone() const override { return new BenchAction(*this); }
  HBaseAction* CreateNew() const override { return new BenchAction(mCompletes); }
  SInt32 GetActionType() const override { return hkaComment; }
  float DoAction() override {
    ++gSteps;
    return 0.5f;
  }
  bool IsActionCompleted() override {
    if (mPolls) mPolls->push_back(CFAbsoluteTimeGetCurrent());
    return mCompletes;
  }
  double TimeoutSeconds() const override { return 3600.0; }

  static long gSteps;

 private:
  bool mCompletes;
  std::vector<double>* mPolls;
};
long BenchAction::gSteps = 0;

using qvbench::Percentile;

// With no macro running, nothing of the engine should wake the main thread: the runs' timers
// exist only while they run, and the time-saved timer only while a change waits to be saved.
void BM_IdleWakeUpsPerSecond(benchmark::State& state) {
  HActionList list;
  list.Append(new BenchAction(true));
  new HExecuteActionListManager(list, nullptr);
  RunLoopFor(1.0, [] { return !HExecuteActionListManager::IsAnyExecuting(); });
  RunLoopFor(10.5);  // the time saved is written ten seconds after the change
  const double idleSeconds = 5.0;
  long waits = 0;
  for (auto _ : state) {
    const long before = MainThreadWaits();
    RunLoopFor(idleSeconds);
    waits = MainThreadWaits() - before;
  }
  // One wake-up is the benchmark's own: the timer that ends the idle period.
  state.counters["wakeups_per_s"] = std::max(0L, waits - 1) / idleSeconds;
  state.counters["main_thread_waits"] = waits;
}
BENCHMARK(BM_IdleWakeUpsPerSecond)->Iterations(1)->Unit(benchmark::kSecond);

void BM_TickPeriodWith50Macros(benchmark::State& state) {
  std::vector<std::vector<double>> polls(kMacros);
  std::vector<double> periods;
  for (auto _ : state) {
    for (auto& p : polls) p.clear();
    for (int i = 0; i < kMacros; ++i) {
      HActionList list;
      list.Append(new BenchAction(false, &polls[i]));
      new HExecuteActionListManager(list, nullptr);
    }
    RunLoopFor(3.0);
    HExecuteActionListManager::CancelAllMacros();
  }
  for (const auto& p : polls)
    for (size_t i = 1; i < p.size(); ++i) periods.push_back((p[i] - p[i - 1]) * 1000.0);
  double total = 0;
  for (double period : periods) total += period;
  state.counters["tick_mean_ms"] = periods.empty() ? 0 : total / periods.size();
  state.counters["tick_median_ms"] = Percentile(periods, 0.5);
  state.counters["tick_p99_ms"] = Percentile(periods, 0.99);
  state.counters["ticks"] = periods.size();
}
BENCHMARK(BM_TickPeriodWith50Macros)->Iterations(1)->Unit(benchmark::kSecond);

// Fifty runs of completing actions: every tick of every run starts one action.
void BM_CPUTimePerActionStep(benchmark::State& state) {
  const int actionsPerMacro = 2000;
  double cpu = 0;
  long steps = 0;
  for (auto _ : state) {
    HActionList list;
    for (int i = 0; i < actionsPerMacro; ++i) list.Append(new BenchAction(true));
    BenchAction::gSteps = 0;
    const double start = CPUSeconds();
    for (int i = 0; i < kMacros; ++i) new HExecuteActionListManager(list, nullptr);
    RunLoopFor(60.0, [] { return !HExecuteActionListManager::IsAnyExecuting(); });
    cpu = CPUSeconds() - start;
    steps = BenchAction::gSteps;
  }
  state.counters["cpu_us_per_step"] = steps ? cpu / steps * 1e6 : 0;
  state.counters["steps"] = steps;
}
BENCHMARK(BM_CPUTimePerActionStep)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  PrivateHome home;
  QCoreApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  TimeSavedHolder::SaveNow();
  return 0;
}
