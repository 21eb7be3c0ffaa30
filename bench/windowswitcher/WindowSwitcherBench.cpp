// The window switcher of the engine program on the test desktop: each press of Tab while
// Control is held, as a keyboard sends it through XTest, is timed to the switcher's window
// mapped and to the switcher visually complete (its pixels read every 2 ms, the same twice in a
// row and no longer what lay there before). Four clients with three windows each (a normal
// window, a dialog and a utility window); Control is let go between presses and the next press
// waits until the window has gone.
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "SwitcherWatch.h"
#include "support/BenchProcesses.h"

namespace {

using namespace qvbench;

constexpr int kPresses = 30;
constexpr int kWarmUpPresses = 3;
constexpr int kClients = 4;
constexpr double kMapTimeout = 3.0;
constexpr double kSettleTimeout = 1.0;
constexpr xcb_keycode_t kControlL = 37;

double Percentile(std::vector<double> inValues, double inFraction) {
  if (inValues.empty()) return -1;
  std::sort(inValues.begin(), inValues.end());
  const size_t rank = size_t(std::ceil(inFraction * double(inValues.size())));
  return inValues[std::clamp<size_t>(rank, 1, inValues.size()) - 1];
}

// A home of its own, so that the engine starts from nothing and the user's files stay.
class BenchHome {
 public:
  BenchHome() {
    char pattern[] = "/tmp/qv-window-switcher-bench-XXXXXX";
    if (mkdtemp(pattern)) mRoot = pattern;
    for (const char* sub : {"/config/Quorvane", "/state", "/data/applications", "/cache", "/clients"})
      std::filesystem::create_directories(mRoot + sub);
    setenv("HOME", mRoot.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (mRoot + "/config").c_str(), 1);
    setenv("XDG_STATE_HOME", (mRoot + "/state").c_str(), 1);
    setenv("XDG_DATA_HOME", (mRoot + "/data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (mRoot + "/cache").c_str(), 1);
    std::ofstream(mRoot + "/config/Quorvane/com.velmont.quorvane.engine.plist")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>Debug</key><string>display</string></dict></plist>\n";
  }
  ~BenchHome() {
    if (!mRoot.empty()) std::filesystem::remove_all(mRoot);
  }
  BenchHome(const BenchHome&) = delete;
  BenchHome& operator=(const BenchHome&) = delete;

  std::string EngineLog() const { return mRoot + "/state/Quorvane/Engine.log"; }
  // A client of its own class with three windows, announced in its log.
  TestClient StartClient(int inNumber) const {
    char name[32];
    std::snprintf(name, sizeof name, "QvWindows%02d", inNumber);
    const std::string n = name;
    std::ofstream(mRoot + "/data/applications/org.example." + n + ".desktop")
        << "[Desktop Entry]\nType=Application\nName=" << n << "\nExec=" << QV_TEST_CLIENT << "\nStartupWMClass=" << n
        << "\n";
    TestClient client;
    client.logPath = mRoot + "/clients/" + n + ".log";
    client.pid = Spawn({QV_TEST_CLIENT, "--log", client.logPath, "--class", "qv," + n, "--window-type",
                        n + " dialog,dialog", "--window-type", n + " palette,utility", "--window", n + " main",
                        "--window", n + " dialog", "--window", n + " palette"});
    return client;
  }

 private:
  std::string mRoot;
};

bool WaitForLogLine(const std::string& inPath, const std::string& inLine, pid_t inPid, double inTimeout) {
  const double deadline = Now() + inTimeout;
  while (ReadFile(inPath).find(inLine) == std::string::npos) {
    if (Now() > deadline || !IsRunning(inPid)) return false;
    Sleep(0.02);
  }
  return true;
}

bool WaitForWindows(const std::vector<TestClient>& inClients, double inTimeout) {
  const double deadline = Now() + inTimeout;
  for (const TestClient& client : inClients) {
    while (true) {
      const std::string log = ReadFile(client.logPath);
      size_t ready = 0;
      for (size_t at = log.find("ready "); at != std::string::npos; at = log.find("ready ", at + 1)) ++ready;
      if (ready >= 3) break;
      if (Now() > deadline) return false;
      Sleep(0.05);
    }
  }
  return true;
}

std::optional<SwitcherOpening> OpenAndClose(SwitcherWatch& ioWatch) {
  ioWatch.Key(kControlL, true);
  Sleep(0.02);
  std::optional<SwitcherOpening> opening = ioWatch.PressTabAndWatch(kMapTimeout, kSettleTimeout);
  ioWatch.Key(kControlL, false);
  if (opening && !ioWatch.WaitUntilGone(opening->window, 3.0)) {
    std::printf("  the switcher's window 0x%x did not go when Control was let go\n", opening->window);
    return std::nullopt;
  }
  Sleep(0.15);  // the activation it made settles before the next press
  return opening;
}

}  // namespace

int main() {
  if (!getenv("DISPLAY")) {
    std::fprintf(stderr, "window_switcher_bench: needs the test desktop (scripts/with-desktop)\n");
    return 1;
  }
  unsetenv("QT_QPA_PLATFORM");
  SwitcherWatch watch;
  if (!watch.Connected()) {
    std::fprintf(stderr, "window_switcher_bench: cannot connect to the X server\n");
    return 1;
  }
  std::printf("Window switcher: Control+Tab to the window mapped and to its pixels complete, %d presses over %d "
              "clients with three windows each (after %d to warm up)\n",
              kPresses, kClients, kWarmUpPresses);
  BenchHome home;
  const pid_t engine = Spawn({QV_ENGINE_PROGRAM});
  if (!WaitForLogLine(home.EngineLog(), "Engine Started", engine, 20)) {
    std::printf("engine     did not log \"Engine Started\" within 20 s\n");
    Stop(engine);
    return 1;
  }
  std::vector<TestClient> clients;
  for (int i = 0; i < kClients; ++i) clients.push_back(home.StartClient(i));
  int status = 0;
  if (!WaitForWindows(clients, 20)) {
    std::printf("the test clients did not show their windows\n");
    status = 1;
  } else {
    Sleep(1.0);
    std::vector<double> mapped, settled;
    int unsettled = 0;
    for (int i = 0; i < kWarmUpPresses + kPresses && status == 0; ++i) {
      const std::optional<SwitcherOpening> opening = OpenAndClose(watch);
      if (!opening) {
        std::printf("engine     press %d: no switcher window was mapped within %.0f s\n", i + 1, kMapTimeout);
        status = 1;
      } else if (i >= kWarmUpPresses) {
        mapped.push_back(opening->mapped);
        settled.push_back(opening->settled);
        unsettled += !opening->settledInTime;
      }
    }
    if (status == 0) {
      std::printf("engine     mapped   median %7.2f ms  p90 %7.2f ms\n", Percentile(mapped, 0.5) * 1e3,
                  Percentile(mapped, 0.9) * 1e3);
      std::printf("engine     complete median %7.2f ms  p90 %7.2f ms", Percentile(settled, 0.5) * 1e3,
                  Percentile(settled, 0.9) * 1e3);
      if (unsettled) std::printf("  (%d presses still changing after %.0f s)", unsettled, kSettleTimeout);
      std::printf("\n");
    }
  }
  Stop(engine);
  for (TestClient& client : clients) kill(client.pid, SIGTERM);
  for (TestClient& client : clients) Stop(client.pid);
  return status;
}
