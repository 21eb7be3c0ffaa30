// The application launcher of the engine program on the test desktop with 300 installed
// applications (desktop entries with an icon each, in a data folder of the benchmark's own, the
// system's application folders left out): each Control+Super+Tab, as a keyboard sends it
// through XTest, is timed to the launcher's window mapped and to its pixels complete (read every
// 2 ms until two reads agree and differ from what lay there before). Escape closes it between
// openings. Prints the medians and 90th percentiles.
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <QColor>
#include <QGuiApplication>
#include <QImage>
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

constexpr int kOpenings = 30;
constexpr int kWarmUp = 3;
constexpr int kInstalledApplications = 300;
constexpr xcb_keycode_t kControlL = 37, kEscape = 9;

double Percentile(std::vector<double> inValues, double inFraction) {
  if (inValues.empty()) return -1;
  std::sort(inValues.begin(), inValues.end());
  const size_t rank = size_t(std::ceil(inFraction * double(inValues.size())));
  return inValues[std::clamp<size_t>(rank, 1, inValues.size()) - 1];
}

class BenchHome {
 public:
  BenchHome() {
    char pattern[] = "/tmp/qv-launcher-bench-XXXXXX";
    if (mkdtemp(pattern)) mRoot = pattern;
    for (const char* sub : {"/config/Quorvane", "/state", "/data/applications", "/cache", "/icons", "/system"})
      std::filesystem::create_directories(mRoot + sub);
  }
  ~BenchHome() {
    if (!mRoot.empty()) std::filesystem::remove_all(mRoot);
  }
  BenchHome(const BenchHome&) = delete;
  BenchHome& operator=(const BenchHome&) = delete;

  void Enter() const {
    setenv("HOME", mRoot.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (mRoot + "/config").c_str(), 1);
    setenv("XDG_STATE_HOME", (mRoot + "/state").c_str(), 1);
    setenv("XDG_DATA_HOME", (mRoot + "/data").c_str(), 1);
    setenv("XDG_DATA_DIRS", (mRoot + "/system").c_str(), 1);
    setenv("XDG_CACHE_HOME", (mRoot + "/cache").c_str(), 1);
    std::ofstream(mRoot + "/config/Quorvane/com.velmont.quorvane.engine.plist")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>Debug</key><string>display</string></dict></plist>\n";
  }
  void InstallApplications(int inCount) const {
    for (int i = 0; i < inCount; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "QvBench%03d", i);
      const std::string icon = mRoot + "/icons/" + name + ".png";
      QImage image(48, 48, QImage::Format_ARGB32);
      image.fill(QColor::fromHsv((i * 37) % 360, 200, 220));
      image.save(QString::fromStdString(icon), "PNG");
      std::ofstream(mRoot + "/data/applications/org.example." + name + ".desktop")
          << "[Desktop Entry]\nType=Application\nName=" << name << "\nExec=/bin/true\nIcon=" << icon << "\n";
    }
  }
  std::string EngineLog() const { return mRoot + "/state/Quorvane/Engine.log"; }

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

}  // namespace

int main(int argc, char** argv) {
  if (!getenv("DISPLAY")) {
    std::fprintf(stderr, "launcher_bench: needs the test desktop (scripts/with-desktop)\n");
    return 1;
  }
  unsetenv("QT_QPA_PLATFORM");
  qputenv("QT_QPA_PLATFORM", "offscreen");  // for writing the icons only
  QGuiApplication app(argc, argv);
  SwitcherWatch watch;
  if (!watch.Connected()) {
    std::fprintf(stderr, "launcher_bench: cannot connect to the X server\n");
    return 1;
  }
  BenchHome home;
  home.InstallApplications(kInstalledApplications);
  home.Enter();
  unsetenv("QT_QPA_PLATFORM");
  const pid_t engine = Spawn({QV_ENGINE_PROGRAM});
  if (!WaitForLogLine(home.EngineLog(), "Engine Started", engine, 60)) {
    std::printf("engine did not log \"Engine Started\" within 60 s\n");
    Stop(engine);
    return 1;
  }
  Sleep(1.0);
  std::vector<double> mapped, complete;
  int unsettled = 0;
  for (int i = 0; i < kWarmUp + kOpenings; ++i) {
    watch.Key(kControlL, true);
    watch.Key(SwitcherWatch::kSuperL, true);
    Sleep(0.02);
    const std::optional<SwitcherOpening> opening = watch.PressTabAndWatch(3.0, 1.0);
    watch.Key(SwitcherWatch::kSuperL, false);
    watch.Key(kControlL, false);
    if (!opening) {
      std::printf("opening %d: no launcher window was mapped within 3 s\n", i + 1);
      Stop(engine);
      return 1;
    }
    Sleep(0.05);
    watch.Key(kEscape, true);
    watch.Key(kEscape, false);
    if (!watch.WaitUntilGone(opening->window, 3.0)) {
      std::printf("opening %d: the launcher did not close on Escape\n", i + 1);
      Stop(engine);
      return 1;
    }
    Sleep(0.15);
    if (i < kWarmUp) continue;
    mapped.push_back(opening->mapped);
    complete.push_back(opening->settled);
    unsettled += !opening->settledInTime;
  }
  Stop(engine);
  std::printf("Application launcher: Control+Super+Tab with %d installed applications, %d openings (after %d to "
              "warm up)\n",
              kInstalledApplications, kOpenings, kWarmUp);
  std::printf("engine     mapped   median %7.2f ms  p90 %7.2f ms\n", Percentile(mapped, 0.5) * 1e3,
              Percentile(mapped, 0.9) * 1e3);
  std::printf("engine     complete median %7.2f ms  p90 %7.2f ms", Percentile(complete, 0.5) * 1e3,
              Percentile(complete, 0.9) * 1e3);
  if (unsettled) std::printf("  (%d openings still changing after 1 s)", unsettled);
  std::printf("\n");
  return 0;
}
