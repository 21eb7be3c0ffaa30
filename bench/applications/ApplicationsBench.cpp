// The running-applications list on the X11 backend under Xvfb and openbox, each figure beside
// the X server's round trip measured in the same run (the floor):
//   - building the list (Start) with 100 client windows, one per process, each described by a
//     .desktop entry of its own;
//   - one front-application change end to end: from the X event (a new _NET_ACTIVE_WINDOW on
//     the root window, written by another client) to the last of three front-application
//     receivers.
//
//   applications_bench                  the benchmark (spawns its clients)
//   applications_bench --client <n>     one client: a window of class Bench<n>, until stdin closes
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QProcess>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/BenchDesktop.h"
#include "support/PrivateHome.h"
#include "support/XServerFloor.h"
#include "desktop/Desktop.h"
#include "desktop/x11/X11Desktop.h"
#include "XCAF/XRunningApplicationsList.h"

namespace {

using qvbench::Clock;

constexpr int kClients = 100;

xcb_atom_t Atom(xcb_connection_t* inConnection, const char* inName) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(inConnection, xcb_intern_atom(inConnection, 0, static_cast<uint16_t>(strlen(inName)), inName), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
  free(reply);
  return atom;
}

int RunClient(int inIndex) {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) return 1;
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const xcb_window_t window = xcb_generate_id(c);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 160, 90, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    XCB_COPY_FROM_PARENT, 0, nullptr);
  const std::string title = "Bench " + std::to_string(inIndex);
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                      static_cast<uint32_t>(title.size()), title.c_str());
  const std::string instance = "bench" + std::to_string(inIndex), cls = "Bench" + std::to_string(inIndex);
  const std::string wmClass = instance + '\0' + cls + '\0';
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                      static_cast<uint32_t>(wmClass.size()), wmClass.data());
  const uint32_t pid = static_cast<uint32_t>(getpid());
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, Atom(c, "_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &pid);
  xcb_map_window(c, window);
  free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  std::printf("ready 0x%x\n", window);
  std::fflush(stdout);
  char buffer[16];
  while (read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
  }
  xcb_disconnect(c);
  return 0;
}

// A connection of its own: the floor, and the other client that writes the active window.
class RawClient : public qvbench::XServerClient {
 public:
  RawClient() {
    mRoot = xcb_setup_roots_iterator(xcb_get_setup(mConnection)).data->root;
    mActive = Atom(mConnection, "_NET_ACTIVE_WINDOW");
  }
  void SetActiveWindow(xcb_window_t inWindow) {
    xcb_change_property(mConnection, XCB_PROP_MODE_REPLACE, mRoot, mActive, XCB_ATOM_WINDOW, 32, 1, &inWindow);
    xcb_flush(mConnection);
  }

 private:
  xcb_window_t mRoot = XCB_NONE;
  xcb_atom_t mActive = XCB_NONE;
};

template <class F>
bool Pump(F&& inDone, int inSeconds = 5) {
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(inSeconds);
  while (!inDone()) {
    if (Clock::now() > deadline) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
  return true;
}

std::vector<xcb_window_t> gClientWindows;

void BM_ServerRoundTrip(benchmark::State& ioState) { qvbench::ServerRoundTrip(ioState); }
BENCHMARK(BM_ServerRoundTrip)->UseManualTime()->Iterations(1000)->Unit(benchmark::kMicrosecond);

void BM_BuildRunningListWith100Clients(benchmark::State& ioState) {
  RawClient client;
  std::vector<double> samples;
  for (auto _ : ioState) {
    XRunningApplicationsList::ResetForTesting();
    const Clock::time_point start = Clock::now();
    XRunningApplicationsList::Start();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    samples.push_back(seconds);
    ioState.SetIterationTime(seconds);
  }
  qvbench::ReportAgainstFloor(ioState, samples, client.MedianRoundTrip());
}
BENCHMARK(BM_BuildRunningListWith100Clients)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

// Three receivers, as in the engine (macro domain, typed strings, application triggers); the
// last one stops the clock.
class FrontReceiver : public HandleFrontAppChangedReceiver {
 public:
  void HandleFrontAppChanged(const ProcessSerialNumber&, const ProcessSerialNumber&) override {
    ++calls;
    if (last) stop = Clock::now();
  }
  bool last = false;
  int calls = 0;
  Clock::time_point stop;
};

void BM_FrontChangeEventToLastReceiver(benchmark::State& ioState) {
  RawClient client;
  XRunningApplicationsList::ResetForTesting();
  XRunningApplicationsList::Start();
  FrontReceiver first, second, third;
  third.last = true;
  std::vector<double> samples;
  size_t next = 0;
  for (auto _ : ioState) {
    const int before = third.calls;
    const xcb_window_t window = gClientWindows[next++ % gClientWindows.size()];
    const Clock::time_point start = Clock::now();
    client.SetActiveWindow(window);
    if (!Pump([&] { return third.calls > before; })) {
      ioState.SkipWithError("no front-application change arrived");
      break;
    }
    const double seconds = std::chrono::duration<double>(third.stop - start).count();
    samples.push_back(seconds);
    ioState.SetIterationTime(seconds);
  }
  qvbench::ReportAgainstFloor(ioState, samples, client.MedianRoundTrip());
}
BENCHMARK(BM_FrontChangeEventToLastReceiver)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--client") == 0) return RunClient(std::atoi(argv[2]));
  QCoreApplication app(argc, argv);
  PrivateHome home;
  // Every client has an entry of its own, as most programs of a desktop do.
  const std::string applications = home.Root() + "/data/applications";
  std::filesystem::create_directories(applications);
  setenv("XDG_DATA_HOME", (home.Root() + "/data").c_str(), 1);
  for (int i = 0; i < kClients; ++i)
    std::ofstream(applications + "/org.example.Bench" + std::to_string(i) + ".desktop")
        << "[Desktop Entry]\nType=Application\nName=Bench Application " << i << "\nExec=/bin/false\nStartupWMClass=Bench"
        << i << "\n";

  if (!qvbench::UseBenchDesktop("applications_bench")) return 1;
  qvdesktop::Desktop& desktop = *qvdesktop::CurrentDesktop();

  std::vector<std::unique_ptr<QProcess>> clients;
  for (int i = 0; i < kClients; ++i) {
    auto client = std::make_unique<QProcess>();
    client->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--client"), QString::number(i)});
    clients.push_back(std::move(client));
  }
  for (auto& client : clients) {
    if (!client->waitForReadyRead(10000)) {
      std::fprintf(stderr, "a client did not start\n");
      return 1;
    }
    gClientWindows.push_back(static_cast<xcb_window_t>(client->readLine().mid(6).trimmed().toUInt(nullptr, 16)));
  }
  if (!Pump([&] { return desktop.GetApplicationList().Applications().size() >= static_cast<size_t>(kClients); }, 20)) {
    std::fprintf(stderr, "the desktop lists %zu of the %d clients\n", desktop.GetApplicationList().Applications().size(),
                 kClients);
    return 1;
  }

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  XRunningApplicationsList::ResetForTesting();
  for (auto& client : clients) {
    client->closeWriteChannel();
    client->waitForFinished(2000);
  }
  qvdesktop::SetCurrentDesktop(nullptr);
  return 0;
}
