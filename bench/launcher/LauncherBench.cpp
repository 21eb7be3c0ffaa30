// The application launcher of the engine program beside rofi (its Debian package, run as a black
// box as `rofi -show drun -show-icons`, started on the same hot key by sxhkd), one at a time on
// the same test desktop with the same 300 installed applications: desktop entries with an icon
// each (an absolute Icon= path, which both find), in a data folder of the benchmark's own, the
// system's application folders left out.
//
// Each Control+Super+Tab, as a keyboard sends it through XTest, is timed to the window mapped
// (the MapNotify of an override-redirect window, or of a top-level window created since the
// press) and to the window visually complete (its pixels, read every 2 ms, unchanged for 100 ms
// and no longer what lay there before; the first read of what stayed counts). Escape closes the
// window between openings and the next press waits until it has gone. Prints the medians and
// 90th percentiles of both, and ours over rofi's; the target is at most half of rofi's.
#include <stdlib.h>
#include <unistd.h>

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

#include "support/SxhkdPeer.h"
#include "support/BenchHome.h"
#include "support/BenchProcesses.h"
#include "support/OpeningLatencies.h"
#include "support/OpeningWatch.h"

namespace {

using namespace qvbench;

constexpr int kOpenings = 30;
constexpr int kWarmUp = 3;
constexpr int kInstalledApplications = 300;
constexpr double kMapTimeout = 3.0;
constexpr double kSettleTimeout = 1.0;
// A window's first picture may be an undrawn (black) one, and icons may come after the names:
// complete is the picture that stays.
constexpr double kQuiet = 0.1;
constexpr double kTarget = 0.5;  // ours over rofi's, complete, median
constexpr const char* kRofi = "/usr/bin/rofi";

// One home for both programs, so that both start from the same files and the user's stay.
class LauncherBenchHome : public BenchHome {
 public:
  LauncherBenchHome() : BenchHome("/tmp/qv-launcher-bench-XXXXXX", {"/icons", "/system"}) {
    // The system's data folders stay out, for their applications; but without the file-type
    // database of one of them rofi's image loading recognises no PNG and draws no icons.
    std::error_code ignored;
    std::filesystem::create_directory_symlink("/usr/share/mime", Root() + "/system/mime", ignored);
  }

  // For the programs started from now on, the engine with its preferences.
  void Enter() const {
    BenchHome::Enter();
    setenv("XDG_DATA_DIRS", (Root() + "/system").c_str(), 1);
    WriteEnginePreferences();
  }
  void InstallApplications(int inCount) const {
    for (int i = 0; i < inCount; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "QvBench%03d", i);
      const std::string icon = Root() + "/icons/" + name + ".png";
      QImage image(48, 48, QImage::Format_ARGB32);
      image.fill(QColor::fromHsv((i * 37) % 360, 200, 220));
      image.save(QString::fromStdString(icon), "PNG");
      std::ofstream(Root() + "/data/applications/org.example." + name + ".desktop")
          << "[Desktop Entry]\nType=Application\nName=" << name << "\nExec=/bin/true\nIcon=" << icon << "\n";
    }
  }
};

// Types Escape until the window has gone: a program that has only just mapped its window may
// not have its keyboard yet.
bool CloseWithEscape(OpeningWatch& ioWatch, xcb_window_t inWindow) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    ioWatch.Type(OpeningWatch::kEscape);
    if (ioWatch.WaitUntilGone(inWindow, 1.0)) return true;
  }
  return false;
}

std::optional<OpeningLatencies> MeasureOpenings(OpeningWatch& ioWatch, const char* inName) {
  OpeningLatencies latencies;
  for (int i = 0; i < kWarmUp + kOpenings; ++i) {
    ioWatch.Key(OpeningWatch::kControlL, true);
    ioWatch.Key(OpeningWatch::kSuperL, true);
    Sleep(0.02);
    const std::optional<Opening> opening =
        ioWatch.PressAndWatch(OpeningWatch::kTab, kMapTimeout, kSettleTimeout, kQuiet);
    ioWatch.Key(OpeningWatch::kSuperL, false);
    ioWatch.Key(OpeningWatch::kControlL, false);
    if (!opening) {
      std::printf("%-10s opening %d: no launcher window was mapped within %.0f s\n", inName, i + 1, kMapTimeout);
      return std::nullopt;
    }
    if (!CloseWithEscape(ioWatch, opening->window)) {
      std::printf("%-10s opening %d: the window 0x%x did not close on Escape\n", inName, i + 1, opening->window);
      return std::nullopt;
    }
    Sleep(0.15);
    if (i >= kWarmUp) latencies.Add(*opening);
  }
  latencies.Print(inName, kSettleTimeout);
  return latencies;
}

std::optional<OpeningLatencies> MeasureEngine(OpeningWatch& ioWatch, const LauncherBenchHome& inHome) {
  const pid_t engine = Spawn({QV_ENGINE_PROGRAM});
  if (!WaitForLogLine(inHome.EngineLog(), "Engine Started", engine, 60)) {
    std::printf("engine     did not log \"Engine Started\" within 60 s\n");
    Stop(engine);
    return std::nullopt;
  }
  Sleep(1.0);  // the installed applications are read
  std::optional<OpeningLatencies> result = MeasureOpenings(ioWatch, "engine");
  Stop(engine);
  return result;
}

std::optional<OpeningLatencies> MeasureRofi(OpeningWatch& ioWatch, const LauncherBenchHome& inHome) {
  if (access(kRofi, X_OK) != 0 || !qvbench::SxhkdPeer::Installed()) {
    std::printf("rofi       rofi or sxhkd is not installed (scripts/install-deps installs them)\n");
    return std::nullopt;
  }
  qvbench::SxhkdPeer sxhkd;
  sxhkd.Start(inHome.Root(), "ctrl + super + Tab", std::string(kRofi) + " -show drun -show-icons");
  Sleep(1.0);  // it has grabbed its keys
  std::optional<OpeningLatencies> result;
  if (sxhkd.IsRunning())
    result = MeasureOpenings(ioWatch, "rofi");
  else
    std::printf("rofi       sxhkd ended at its start\n");
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  if (!getenv("DISPLAY")) {
    std::fprintf(stderr, "launcher_bench: needs the test desktop (scripts/with-desktop)\n");
    return 1;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");  // for writing the icons only
  QGuiApplication app(argc, argv);
  OpeningWatch watch;
  if (!watch.Connected()) {
    std::fprintf(stderr, "launcher_bench: cannot connect to the X server\n");
    return 1;
  }
  LauncherBenchHome home;
  home.InstallApplications(kInstalledApplications);
  home.Enter();
  unsetenv("QT_QPA_PLATFORM");
  std::printf("Application launcher: Control+Super+Tab to the window mapped and to its pixels complete with %d "
              "installed applications, %d openings (after %d to warm up)\n",
              kInstalledApplications, kOpenings, kWarmUp);
  const std::optional<OpeningLatencies> engine = MeasureEngine(watch, home);
  const std::optional<OpeningLatencies> rofi = MeasureRofi(watch, home);
  if (engine && rofi) {
    const double ratio = PrintRatios(*engine, "engine", *rofi, "rofi");
    std::printf("  target: complete median at most %.2f of rofi's: %s\n", kTarget,
                ratio <= kTarget ? "met" : "NOT met");
  }
  return engine ? 0 : 1;
}
