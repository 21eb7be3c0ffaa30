// The window switcher of the engine program beside two peers run as black boxes from their
// Debian packages: alttab (`alttab -mk Control_L`, so that Control+Tab opens it with its default
// keys) and rofi (`rofi -show window`, started on the same Control+Tab by sxhkd). One at a time,
// on the same test desktop, over the same client windows: four clients with three windows each
// (a normal window, a dialog and a utility window), started once for all three programs. Each
// program has a home and XDG folders of its own.
//
// Each Control+Tab, as a keyboard sends it through XTest, is timed to the window mapped (the
// MapNotify of an override-redirect window, or of a top-level window created since the press)
// and to the window visually complete (its pixels, read every 2 ms, unchanged for 100 ms and no
// longer what lay there before; the first read of what stayed counts). Control is let go after
// each opening; the engine and alttab close on that, rofi on Escape. The next press waits until
// the window has gone. Prints the medians and 90th percentiles of both, and ours over each
// peer's; the target is a complete median at most the fastest peer's.
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/SxhkdPeer.h"
#include "support/BenchHome.h"
#include "support/BenchProcesses.h"
#include "support/OpeningLatencies.h"
#include "support/OpeningWatch.h"

namespace {

using namespace qvbench;

constexpr int kPresses = 30;
constexpr int kWarmUpPresses = 3;
constexpr int kClients = 4;
constexpr int kWindowsPerClient = 3;
constexpr double kMapTimeout = 3.0;
constexpr double kSettleTimeout = 1.0;
// A window's first picture may be an undrawn one, and the icons or the list may come after the
// frame: complete is the picture that stays.
constexpr double kQuiet = 0.1;
constexpr const char* kAlttab = "/usr/bin/alttab";
constexpr const char* kRofi = "/usr/bin/rofi";

// A home of its own for each program and one for the clients, so that every one starts from
// nothing and the user's files stay.
class WindowSwitcherBenchHome : public BenchHome {
 public:
  WindowSwitcherBenchHome() : BenchHome("/tmp/qv-window-switcher-bench-XXXXXX", {}) {}

  // The engine as the start-up benchmark runs it (the debugging log at its usual level), with
  // the clients installed as applications.
  void PrepareEngine() const {
    WriteEnginePreferences();
    for (int i = 0; i < kClients; ++i) {
      const std::string name = ClientClass(i);
      std::ofstream(Root() + "/data/applications/org.example." + name + ".desktop")
          << "[Desktop Entry]\nType=Application\nName=" << name << "\nExec=" << QV_TEST_CLIENT
          << "\nStartupWMClass=" << name << "\n";
    }
  }
  static std::string ClientClass(int inNumber) {
    char name[32];
    std::snprintf(name, sizeof name, "QvWindows%02d", inNumber);
    return name;
  }
  // A client of its own class with its three windows, each announced in its log.
  TestClient StartClient(int inNumber) const {
    const std::string n = ClientClass(inNumber);
    TestClient client;
    client.logPath = Root() + "/state/" + n + ".log";
    client.pid = Spawn({QV_TEST_CLIENT, "--log", client.logPath, "--class", "qv," + n, "--window-type",
                        n + " dialog,dialog", "--window-type", n + " palette,utility", "--window", n + " main",
                        "--window", n + " dialog", "--window", n + " palette"});
    return client;
  }
};

bool WaitForWindows(const std::vector<TestClient>& inClients, double inTimeout) {
  const double deadline = Now() + inTimeout;
  for (const TestClient& client : inClients) {
    for (;;) {
      const std::string log = ReadFile(client.logPath);
      int ready = 0;
      for (size_t at = log.find("ready "); at != std::string::npos; at = log.find("ready ", at + 1)) ++ready;
      if (ready >= kWindowsPerClient) break;
      if (Now() > deadline || !IsRunning(client.pid)) return false;
      Sleep(0.05);
    }
  }
  return true;
}

// How a program's switcher goes away once it has opened.
enum class Closing { kOnRelease, kOnEscape };

// Escape until the window has gone: a program that has only just mapped its window may not have
// its keyboard yet.
bool CloseWithEscape(OpeningWatch& ioWatch, xcb_window_t inWindow) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    ioWatch.Type(OpeningWatch::kEscape);
    if (ioWatch.WaitUntilGone(inWindow, 1.0)) return true;
  }
  return false;
}

std::optional<OpeningLatencies> MeasurePresses(OpeningWatch& ioWatch, const char* inName, Closing inClosing) {
  OpeningLatencies latencies;
  for (int i = 0; i < kWarmUpPresses + kPresses; ++i) {
    ioWatch.Key(OpeningWatch::kControlL, true);
    Sleep(0.02);
    const std::optional<Opening> opening =
        ioWatch.PressAndWatch(OpeningWatch::kTab, kMapTimeout, kSettleTimeout, kQuiet);
    ioWatch.Key(OpeningWatch::kControlL, false);
    if (!opening) {
      std::printf("%-10s press %d: no switcher window was mapped within %.0f s\n", inName, i + 1, kMapTimeout);
      return std::nullopt;
    }
    const bool gone = inClosing == Closing::kOnRelease ? ioWatch.WaitUntilGone(opening->window, 3.0)
                                                       : CloseWithEscape(ioWatch, opening->window);
    if (!gone) {
      std::printf("%-10s press %d: the switcher's window 0x%x did not go when %s\n", inName, i + 1, opening->window,
                  inClosing == Closing::kOnRelease ? "Control was let go" : "Escape was typed");
      return std::nullopt;
    }
    Sleep(0.15);  // the activation it made settles before the next press
    if (i >= kWarmUpPresses) latencies.Add(*opening);
  }
  latencies.Print(inName, kSettleTimeout);
  return latencies;
}

std::optional<OpeningLatencies> MeasureEngine(OpeningWatch& ioWatch) {
  WindowSwitcherBenchHome home;
  home.Enter();
  home.PrepareEngine();
  const pid_t engine = Spawn({QV_ENGINE_PROGRAM});
  if (!WaitForLogLine(home.EngineLog(), "Engine Started", engine, 20)) {
    std::printf("engine     did not log \"Engine Started\" within 20 s\n");
    Stop(engine);
    return std::nullopt;
  }
  Sleep(1.0);  // it has read the windows there are
  std::optional<OpeningLatencies> result = MeasurePresses(ioWatch, "engine", Closing::kOnRelease);
  Stop(engine);
  return result;
}

std::optional<OpeningLatencies> MeasureAlttab(OpeningWatch& ioWatch) {
  if (access(kAlttab, X_OK) != 0) {
    std::printf("alttab     not installed (scripts/install-deps installs it)\n");
    return std::nullopt;
  }
  WindowSwitcherBenchHome home;
  home.Enter();
  const pid_t alttab = Spawn({kAlttab, "-mk", "Control_L"});
  Sleep(1.0);  // it has grabbed its keys
  std::optional<OpeningLatencies> result;
  if (IsRunning(alttab))
    result = MeasurePresses(ioWatch, "alttab", Closing::kOnRelease);
  else
    std::printf("alttab     ended at its start\n");
  Stop(alttab);
  return result;
}

std::optional<OpeningLatencies> MeasureRofi(OpeningWatch& ioWatch) {
  if (access(kRofi, X_OK) != 0 || !qvbench::SxhkdPeer::Installed()) {
    std::printf("rofi       rofi or sxhkd is not installed (scripts/install-deps installs them)\n");
    return std::nullopt;
  }
  WindowSwitcherBenchHome home;
  home.Enter();
  qvbench::SxhkdPeer sxhkd;
  sxhkd.Start(home.Root(), "ctrl + Tab", std::string(kRofi) + " -show window");
  Sleep(1.0);  // it has grabbed its keys
  std::optional<OpeningLatencies> result;
  if (sxhkd.IsRunning())
    result = MeasurePresses(ioWatch, "rofi", Closing::kOnEscape);
  else
    std::printf("rofi       sxhkd ended at its start\n");
  return result;
}

}  // namespace

int main() {
  if (!getenv("DISPLAY")) {
    std::fprintf(stderr, "window_switcher_bench: needs the test desktop (scripts/with-desktop)\n");
    return 1;
  }
  unsetenv("QT_QPA_PLATFORM");
  OpeningWatch watch;
  if (!watch.Connected()) {
    std::fprintf(stderr, "window_switcher_bench: cannot connect to the X server\n");
    return 1;
  }
  std::printf("Window switcher: Control+Tab to the window mapped and to its pixels complete, %d presses over %d "
              "clients with %d windows each (after %d to warm up)\n",
              kPresses, kClients, kWindowsPerClient, kWarmUpPresses);
  WindowSwitcherBenchHome clientsHome;
  clientsHome.Enter();
  std::vector<TestClient> clients;
  for (int i = 0; i < kClients; ++i) clients.push_back(clientsHome.StartClient(i));
  if (!WaitForWindows(clients, 20)) {
    std::printf("the test clients did not show their windows\n");
    StopClients(clients);
    return 1;
  }
  Sleep(1.0);

  const std::optional<OpeningLatencies> engine = MeasureEngine(watch);
  const std::optional<OpeningLatencies> alttab = MeasureAlttab(watch);
  const std::optional<OpeningLatencies> rofi = MeasureRofi(watch);
  StopClients(clients);

  if (engine && alttab) PrintRatios(*engine, "engine", *alttab, "alttab");
  if (engine && rofi) PrintRatios(*engine, "engine", *rofi, "rofi");
  if (engine && alttab && rofi) {
    const double fastest = std::min(Percentile(alttab->settled, 0.5), Percentile(rofi->settled, 0.5));
    std::printf("  target: complete median at most the fastest peer's (%.2f ms): %s\n", fastest * 1e3,
                Percentile(engine->settled, 0.5) <= fastest ? "met" : "NOT met");
  }
  return engine ? 0 : 1;
}
