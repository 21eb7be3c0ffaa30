// How long the X11 backend takes from a request to its answer, against the X server's own round
// trip measured in the same run (the floor): a posted key to the hot key's call-back, an
// activation to the window manager's confirmation, and a front-application query (from the
// cache, so far below the floor).
#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "support/BenchDesktop.h"
#include "support/XServerFloor.h"
#include "desktop/x11/X11Desktop.h"

namespace {

using qvbench::Clock;
using qvdesktop::x11::X11Desktop;

X11Desktop* gDesktop = nullptr;

// A connection of its own: the floor, and the client whose windows get activated.
class RawClient : public qvbench::XServerClient {
 public:
  xcb_window_t OpenWindow(const char* inTitle) {
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(mConnection)).data;
    xcb_window_t window = xcb_generate_id(mConnection);
    xcb_create_window(mConnection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 200, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_change_property(mConnection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        static_cast<uint32_t>(strlen(inTitle)), inTitle);
    xcb_map_window(mConnection, window);
    RoundTripSeconds();
    return window;
  }
};

// Runs the event loop until inDone or a second passes; false on time-out.
template <class F>
bool Pump(F&& inDone) {
  Clock::time_point deadline = Clock::now() + std::chrono::seconds(1);
  while (!inDone()) {
    if (Clock::now() > deadline) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
  return true;
}

void BM_ServerRoundTrip(benchmark::State& ioState) { qvbench::ServerRoundTrip(ioState); }
BENCHMARK(BM_ServerRoundTrip)->UseManualTime()->Iterations(1000)->Unit(benchmark::kMicrosecond);

void BM_PostedKeyToHotKeyCallback(benchmark::State& ioState) {
  RawClient client;
  const uint16_t kF13 = 105;
  int presses = 0, releases = 0;
  auto grab = gDesktop->GetHotKeys().Grab(kF13, 0, [&](bool pressed) { ++(pressed ? presses : releases); });
  if (grab.status != qvdesktop::GrabStatus::Ok) {
    ioState.SkipWithError("cannot grab F13");
    return;
  }
  qvdesktop::InputPoster& poster = gDesktop->GetInputPoster();
  std::vector<double> samples;
  for (auto _ : ioState) {
    int before = presses;
    Clock::time_point start = Clock::now();
    poster.PostKey(kF13, true);
    if (!Pump([&] { return presses > before; })) {
      ioState.SkipWithError("no call-back");
      break;
    }
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    samples.push_back(seconds);
    ioState.SetIterationTime(seconds);
    int released = releases;
    poster.PostKey(kF13, false);
    Pump([&] { return releases > released; });
  }
  gDesktop->GetHotKeys().Ungrab(grab.id);
  qvbench::ReportAgainstFloor(ioState, samples, client.MedianRoundTrip());
}
BENCHMARK(BM_PostedKeyToHotKeyCallback)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

void BM_ActivationToConfirmation(benchmark::State& ioState) {
  RawClient client;
  xcb_window_t windows[2] = {client.OpenWindow("bench one"), client.OpenWindow("bench two")};
  qvdesktop::WindowList& list = gDesktop->GetWindowList();
  if (!Pump([&] { return list.Window(windows[0]) && list.Window(windows[1]); })) {
    ioState.SkipWithError("the window manager did not list the windows");
    return;
  }
  std::vector<double> samples;
  int next = 0;
  for (auto _ : ioState) {
    std::optional<bool> answer;
    Clock::time_point start = Clock::now();
    gDesktop->GetWindowActions().Activate(windows[next], 1.0, [&](bool ok) { answer = ok; });
    if (!Pump([&] { return answer.has_value(); }) || !*answer) {
      ioState.SkipWithError("activation not confirmed");
      break;
    }
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    samples.push_back(seconds);
    ioState.SetIterationTime(seconds);
    next = 1 - next;
  }
  qvbench::ReportAgainstFloor(ioState, samples, client.MedianRoundTrip());
}
BENCHMARK(BM_ActivationToConfirmation)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);

void BM_FrontApplicationQuery(benchmark::State& ioState) {
  RawClient client;
  qvdesktop::ApplicationList& applications = gDesktop->GetApplicationList();
  std::vector<double> samples;
  for (auto _ : ioState) {
    Clock::time_point start = Clock::now();
    benchmark::DoNotOptimize(applications.FrontApplication());
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    samples.push_back(seconds);
    ioState.SetIterationTime(seconds);
  }
  qvbench::ReportAgainstFloor(ioState, samples, client.MedianRoundTrip());
}
BENCHMARK(BM_FrontApplicationQuery)->UseManualTime()->Iterations(100000)->Unit(benchmark::kNanosecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  std::unique_ptr<X11Desktop> desktop = qvbench::ConnectBenchDesktop("desktop_latency_bench");
  if (!desktop) return 1;
  gDesktop = desktop.get();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
