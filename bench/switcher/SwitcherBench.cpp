// The program switcher of the engine program beside alttab (its Debian package, run as a black
// box as `alttab -mk Super_L`, so that Super+Tab opens it with its default keys), one at a time
// on the same test desktop with the same six client windows.
//
// Each press of Tab while Super is held, as a keyboard sends it through XTest, is timed to the
// switcher's window mapped (the MapNotify of an override-redirect window among the root's
// children) and to the switcher visually complete (its pixels, read every 2 ms, the same twice
// in a row and no longer what lay there before; the earlier of the two reads counts). Super is let go between presses and the next
// press waits until the window has gone.
//
// Then the engine's resident memory with 300 installed applications (desktop entries with an
// icon each, in a data folder of the benchmark's own) of which 50 run, once the switcher has been
// open once.
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <QColor>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/BenchHome.h"
#include "support/BenchProcesses.h"
#include "support/OpeningLatencies.h"
#include "support/OpeningWatch.h"

namespace {

using namespace qvbench;

constexpr int kPresses = 30;
constexpr int kWarmUpPresses = 3;
constexpr int kLatencyClients = 6;
constexpr int kInstalledApplications = 300;
constexpr int kRunningApplications = 50;
constexpr double kMapTimeout = 3.0;
constexpr double kSettleTimeout = 1.0;

// A home of its own for each program, with the icons and the clients' logs.
class SwitcherBenchHome : public BenchHome {
 public:
  SwitcherBenchHome() : BenchHome("/tmp/qv-switcher-bench-XXXXXX", {"/icons", "/clients"}) {}

  // An installed application whose windows have that class, with a small icon of its own.
  void InstallApplication(const std::string& inClass, int inNumber) const {
    const std::string icon = Root() + "/icons/" + inClass + ".png";
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(QColor::fromHsv((inNumber * 37) % 360, 200, 220));
    image.save(QString::fromStdString(icon), "PNG");
    std::ofstream(Root() + "/data/applications/org.example." + inClass + ".desktop")
        << "[Desktop Entry]\nType=Application\nName=" << inClass << "\nExec=" << QV_TEST_CLIENT << "\nIcon=" << icon
        << "\nStartupWMClass=" << inClass << "\n";
  }
  std::vector<TestClient> StartClients(int inCount) const {
    std::vector<TestClient> clients;
    for (int i = 0; i < inCount; ++i) {
      const std::string name = ClassName(i);
      clients.push_back(StartTestClient(name, name, Root() + "/clients/" + name + ".log"));
    }
    return clients;
  }
  static std::string ClassName(int inNumber) {
    char name[32];
    std::snprintf(name, sizeof name, "QvBench%03d", inNumber);
    return name;
  }
};

// Holds Super, types Tab, watches the switcher open, lets go of Super and waits until it has gone.
std::optional<Opening> OpenAndClose(OpeningWatch& ioWatch) {
  ioWatch.Key(OpeningWatch::kSuperL, true);
  Sleep(0.02);
  std::optional<Opening> opening = ioWatch.PressAndWatch(OpeningWatch::kTab, kMapTimeout, kSettleTimeout);
  ioWatch.Key(OpeningWatch::kSuperL, false);
  if (opening && !ioWatch.WaitUntilGone(opening->window, 3.0)) {
    std::printf("  the switcher's window 0x%x did not go when Super was let go\n", opening->window);
    return std::nullopt;
  }
  // The switch it made settles before the next press.
  Sleep(0.15);
  return opening;
}

std::optional<OpeningLatencies> MeasurePresses(OpeningWatch& ioWatch, const char* inName) {
  OpeningLatencies latencies;
  for (int i = 0; i < kWarmUpPresses + kPresses; ++i) {
    const std::optional<Opening> opening = OpenAndClose(ioWatch);
    if (!opening) {
      std::printf("%-10s press %d: no switcher window was mapped within %.0f s\n", inName, i + 1, kMapTimeout);
      return std::nullopt;
    }
    if (i >= kWarmUpPresses) latencies.Add(*opening);
  }
  latencies.Print(inName, kSettleTimeout);
  return latencies;
}

// The clients, each with its window shown, and a second for the switcher to see them all.
std::optional<std::vector<TestClient>> StartLatencyClients(const SwitcherBenchHome& inHome) {
  std::vector<TestClient> clients = inHome.StartClients(kLatencyClients);
  if (!WaitUntilReady(clients, 20)) {
    std::printf("the test clients did not show their windows\n");
    StopClients(clients);
    return std::nullopt;
  }
  Sleep(1.0);
  return clients;
}

std::optional<OpeningLatencies> MeasureEngine(OpeningWatch& ioWatch) {
  SwitcherBenchHome home;
  home.Enter();
  home.WriteEnginePreferences();
  for (int i = 0; i < kLatencyClients; ++i) home.InstallApplication(SwitcherBenchHome::ClassName(i), i);
  const pid_t engine = Spawn({QV_ENGINE_PROGRAM});
  if (!WaitForLogLine(home.EngineLog(), "Engine Started", engine, 20)) {
    std::printf("engine     did not log \"Engine Started\" within 20 s\n");
    Stop(engine);
    return std::nullopt;
  }
  std::optional<std::vector<TestClient>> clients = StartLatencyClients(home);
  std::optional<OpeningLatencies> result;
  if (clients) result = MeasurePresses(ioWatch, "engine");
  Stop(engine);
  if (clients) StopClients(*clients);
  return result;
}

std::optional<OpeningLatencies> MeasureAlttab(OpeningWatch& ioWatch) {
  SwitcherBenchHome home;
  home.Enter();
  std::optional<std::vector<TestClient>> clients = StartLatencyClients(home);
  if (!clients) return std::nullopt;
  const pid_t alttab = Spawn({"/usr/bin/alttab", "-mk", "Super_L"});
  Sleep(1.0);  // it has grabbed its keys
  std::optional<OpeningLatencies> result;
  if (IsRunning(alttab))
    result = MeasurePresses(ioWatch, "alttab");
  else
    std::printf("alttab     ended at its start\n");
  Stop(alttab);
  StopClients(*clients);
  return result;
}

void MeasureEngineMemory(OpeningWatch& ioWatch) {
  SwitcherBenchHome home;
  home.Enter();
  home.WriteEnginePreferences();
  for (int i = 0; i < kInstalledApplications; ++i) home.InstallApplication(SwitcherBenchHome::ClassName(i), i);
  const pid_t engine = Spawn({QV_ENGINE_PROGRAM});
  if (!WaitForLogLine(home.EngineLog(), "Engine Started", engine, 30)) {
    std::printf("engine     did not log \"Engine Started\" within 30 s\n");
    Stop(engine);
    return;
  }
  std::vector<TestClient> clients = home.StartClients(kRunningApplications);
  if (!WaitUntilReady(clients, 90)) {
    std::printf("the %d test clients did not show their windows\n", kRunningApplications);
  } else {
    Sleep(2.0);  // the engine has seen every launch
    const long started = ResidentKiB(engine);
    const std::optional<Opening> opening = OpenAndClose(ioWatch);
    Sleep(1.0);
    const long opened = ResidentKiB(engine);
    if (!opening)
      std::printf("engine     the switcher did not open with %d running applications\n", kRunningApplications);
    else
      std::printf("engine     resident with %d installed applications, %d of them running: %ld KiB after the "
                  "switcher was open once (%ld KiB before; it opened in %.1f ms, complete at %.1f ms)\n",
                  kInstalledApplications, kRunningApplications, opened, started, opening->mapped * 1e3,
                  opening->settled * 1e3);
  }
  Stop(engine);
  StopClients(clients);
}

}  // namespace

int main() {
  if (!getenv("DISPLAY")) {
    std::fprintf(stderr, "switcher_bench: needs the test desktop (scripts/with-desktop)\n");
    return 1;
  }
  unsetenv("QT_QPA_PLATFORM");
  OpeningWatch watch;
  if (!watch.Connected()) {
    std::fprintf(stderr, "switcher_bench: cannot connect to the X server\n");
    return 1;
  }
  std::printf("Program switcher: Super+Tab to the window mapped and to its pixels complete, %d presses over %d "
              "clients (after %d to warm up)\n",
              kPresses, kLatencyClients, kWarmUpPresses);
  const std::optional<OpeningLatencies> engine = MeasureEngine(watch);
  std::optional<OpeningLatencies> alttab;
  if (access("/usr/bin/alttab", X_OK) == 0)
    alttab = MeasureAlttab(watch);
  else
    std::printf("alttab     not installed (scripts/install-deps installs it)\n");
  if (engine && alttab) PrintRatios(*engine, "engine", *alttab, "alttab");
  MeasureEngineMemory(watch);
  return engine ? 0 : 1;
}
