// How long a hot key takes from the key press to the work it starts. The presses are XTest key
// events sent by a connection of the benchmark's own, as a keyboard would send them:
//   - an XTest press to the trigger's Fire, beside the X server's round trip;
//   - an XTest press to a child process writing the time, once through our hot-key trigger and
//     once through sxhkd (its Debian package), whose command starts the same child through its
//     shell. Our trigger starts it from an argument vector, as the engine runs commands.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/SxhkdPeer.h"
#include "support/Percentile.h"
#include "support/BenchDesktop.h"
#include "Carbon/CarbonEvents.h"
#include "desktop/MacKeyCodes.h"
#include "support/PrivateHome.h"
#include "Triggers/THotKeyTrigger.h"
#include "Triggers/TTriggerManagerDomain.h"
#include "desktop/x11/X11Desktop.h"
#include "support/XServerFloor.h"
#include "support/EventLoopWaits.h"
#include "support/DesktopBenchmarkMain.h"

extern char** environ;

namespace {

constexpr int kSamples = 300;
constexpr int kWarmUp = 20;
// Letters: Control+Alt with a function key switches virtual terminals instead.
constexpr UInt16 kKeyJ = 38, kKeyK = 40, kKeyL = 37;
constexpr UInt16 kControlKeyCode = 59, kOptionKeyCode = 58;

double MonotonicSeconds() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

using qvbench::Percentile;

// The keyboard of the benchmark: XTest keys on a connection of its own.
class Keyboard : public qvbench::XServerClient {
 public:
  void Post(UInt16 inMacKey, bool inDown) {
    xcb_test_fake_input(mConnection, inDown ? XCB_KEY_PRESS : XCB_KEY_RELEASE, Keycode(inMacKey), XCB_CURRENT_TIME,
                        XCB_NONE, 0, 0, 0);
    xcb_flush(mConnection);
  }
  static xcb_keycode_t Keycode(UInt16 inMacKey) {
    return static_cast<xcb_keycode_t>(*qvdesktop::EvdevCodeForMacKey(inMacKey) + 8);
  }
  // Whether another client holds Control+Alt with that key.
  bool IsHeldElsewhere(UInt16 inMacKey) {
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(mConnection)).data->root;
    const uint16_t mask = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
    xcb_generic_error_t* error = xcb_request_check(
        mConnection, xcb_grab_key_checked(mConnection, 1, root, mask, Keycode(inMacKey), XCB_GRAB_MODE_ASYNC,
                                          XCB_GRAB_MODE_ASYNC));
    if (!error) {
      xcb_ungrab_key(mConnection, Keycode(inMacKey), root, mask);
      xcb_flush(mConnection);
    }
    const bool held = error != nullptr;
    free(error);
    return held;
  }
};

// A hot-key trigger whose macro is a call.
class CallingHotKeyTrigger : public THotKeyTrigger {
 public:
  CallingHotKeyTrigger(UInt16 inKeyCode, UInt32 inModifiers, std::function<void()> inCall)
      : THotKeyTrigger(TTriggerFactory(kTrigger_HotKey)), mCall(std::move(inCall)) {
    SetKeyCodeAndModifiers(inKeyCode, inModifiers);
    TTriggerManagerDomain::AddTrigger(this);
    Register();
  }
  ~CallingHotKeyTrigger() override {
    Unregister();
    TTriggerManagerDomain::RemoveTrigger(this);
  }
  void ExecuteMacro() override { mCall(); }

 private:
  std::function<void()> mCall;
};

// The lines the stamp child has written, as seconds of the monotonic clock.
class StampFile {
 public:
  explicit StampFile(std::string inPath) : mPath(std::move(inPath)) {}
  const std::string& Path() const { return mPath; }
  std::vector<double> Stamps() const {
    std::vector<double> stamps;
    std::ifstream file(mPath);
    for (long long nanoseconds; file >> nanoseconds;) stamps.push_back(nanoseconds / 1e9);
    return stamps;
  }
  // Waits up to a second for stamp number inCount; its time, or 0.
  double WaitForStamp(size_t inCount, const std::function<void()>& inPump) const {
    const double deadline = MonotonicSeconds() + 1.0;
    while (MonotonicSeconds() < deadline) {
      inPump();
      std::vector<double> stamps = Stamps();
      if (stamps.size() >= inCount) return stamps[inCount - 1];
      usleep(100);
    }
    return 0;
  }

 private:
  std::string mPath;
};

PrivateHome* gHome = nullptr;

// Runs the event loop, blocking for events as the engine does, until inDone or a second passes.
bool RunLoopUntil(const std::function<bool()>& inDone) { return qvbench::RunLoopUntil(inDone, 1.0); }

void ReportLatencies(benchmark::State& ioState, const std::string& inName, const std::vector<double>& inSamples) {
  ioState.counters[inName + "median_us"] = qvbench::Median(inSamples) * 1e6;
  ioState.counters[inName + "p99_us"] = Percentile(inSamples, 0.99) * 1e6;
}

void BM_ServerRoundTrip(benchmark::State& ioState) { qvbench::ServerRoundTrip(ioState); }
BENCHMARK(BM_ServerRoundTrip)->UseManualTime()->Iterations(1000)->Unit(benchmark::kMicrosecond);

// An XTest press of Control+Alt+J to the trigger's Fire.
void BM_XTestPressToFire(benchmark::State& ioState) {
  Keyboard keyboard;
  double firedAt = 0;
  CallingHotKeyTrigger trigger(kKeyJ, controlKey | optionKey, [&] { firedAt = MonotonicSeconds(); });
  keyboard.Post(kControlKeyCode, true);
  keyboard.Post(kOptionKeyCode, true);
  std::vector<double> samples;
  for (auto _ : ioState) {
    for (int i = 0; i < kWarmUp + kSamples; ++i) {
      firedAt = 0;
      const double pressedAt = MonotonicSeconds();
      keyboard.Post(kKeyJ, true);
      if (!RunLoopUntil([&] { return firedAt != 0; })) {
        ioState.SkipWithError("the trigger did not fire");
        break;
      }
      if (i >= kWarmUp) samples.push_back(firedAt - pressedAt);
      keyboard.Post(kKeyJ, false);
      keyboard.RoundTripSeconds();
      QCoreApplication::processEvents();
    }
  }
  keyboard.Post(kOptionKeyCode, false);
  keyboard.Post(kControlKeyCode, false);
  qvbench::ReportAgainstFloor(ioState, samples, keyboard.MedianRoundTrip());
  ReportLatencies(ioState, "", samples);
}
BENCHMARK(BM_XTestPressToFire)->Iterations(1)->Unit(benchmark::kMillisecond);

// Presses Control+Alt+inKey kSamples times (after the warm-up); each time until the stamp child
// has written its line. The latencies, press to stamp.
std::vector<double> PressToStamp(Keyboard& ioKeyboard, UInt16 inKey, const StampFile& inStamps,
                                 const std::function<void()>& inPump, bool& outFailed) {
  std::vector<double> samples;
  outFailed = false;
  ioKeyboard.Post(kControlKeyCode, true);
  ioKeyboard.Post(kOptionKeyCode, true);
  for (int i = 0; i < kWarmUp + kSamples; ++i) {
    const double pressedAt = MonotonicSeconds();
    ioKeyboard.Post(inKey, true);
    const double stampedAt = inStamps.WaitForStamp(i + 1, inPump);
    ioKeyboard.Post(inKey, false);
    if (stampedAt == 0) {
      outFailed = true;
      break;
    }
    if (i >= kWarmUp) samples.push_back(stampedAt - pressedAt);
    usleep(2000);
    inPump();
  }
  ioKeyboard.Post(kOptionKeyCode, false);
  ioKeyboard.Post(kControlKeyCode, false);
  return samples;
}

void BM_PressToChildProcessOursAgainstSxhkd(benchmark::State& ioState) {
  Keyboard keyboard;
  StampFile ourStamps(gHome->Root() + "/ours.stamps");
  StampFile sxhkdStamps(gHome->Root() + "/sxhkd.stamps");
  std::vector<pid_t> children;
  CallingHotKeyTrigger trigger(kKeyK, controlKey | optionKey, [&] {
    // The work of the macro: a child process from an argument vector, not waited for here.
    char* argv[] = {const_cast<char*>(QV_HOTKEY_STAMP), const_cast<char*>(ourStamps.Path().c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, QV_HOTKEY_STAMP, nullptr, nullptr, argv, environ) == 0) children.push_back(pid);
  });
  const auto pumpAndReap = [&] {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    children.erase(std::remove_if(children.begin(), children.end(),
                                  [](pid_t inPid) { return waitpid(inPid, nullptr, WNOHANG) == inPid; }),
                   children.end());
  };

  qvbench::SxhkdPeer sxhkd;
  if (!sxhkd.Start(gHome->Root(), "ctrl + alt + l", std::string(QV_HOTKEY_STAMP) + " " + sxhkdStamps.Path())) {
    ioState.SkipWithError("sxhkd is not installed (scripts/install-deps installs it)");
    return;
  }
  const double deadline = MonotonicSeconds() + 5.0;
  while (!keyboard.IsHeldElsewhere(kKeyL) && MonotonicSeconds() < deadline) usleep(20000);

  std::vector<double> ours, theirs;
  bool failed = false;
  for (auto _ : ioState) {
    ours = PressToStamp(keyboard, kKeyK, ourStamps, pumpAndReap, failed);
    if (!failed) theirs = PressToStamp(keyboard, kKeyL, sxhkdStamps, [] {}, failed);
  }
  while (!children.empty()) pumpAndReap();
  if (failed) {
    ioState.SkipWithError("a press started no child");
    return;
  }
  ReportLatencies(ioState, "ours_", ours);
  ReportLatencies(ioState, "sxhkd_", theirs);
  const double ratio = qvbench::Median(theirs) > 0 ? qvbench::Median(ours) / qvbench::Median(theirs) : 0;
  ioState.counters["ours_over_sxhkd"] = ratio;
  std::printf("hot key to child process: ours %.0f us (p99 %.0f us), sxhkd %.0f us (p99 %.0f us): ours/sxhkd %.2f, %s\n",
              qvbench::Median(ours) * 1e6, Percentile(ours, 0.99) * 1e6, qvbench::Median(theirs) * 1e6,
              Percentile(theirs, 0.99) * 1e6, ratio, ratio <= 1.0 ? "at most sxhkd's" : "SLOWER than sxhkd");
}
BENCHMARK(BM_PressToChildProcessOursAgainstSxhkd)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  PrivateHome home;
  gHome = &home;
  return qvbench::RunDesktopBenchmarks(argc, argv, "hotkey_latency_bench");
}
