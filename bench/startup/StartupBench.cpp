// The engine's start beside two peers that also start with the session and sit in the
// background: alttab (a window switcher) and CopyQ (a clipboard manager), each run as a black
// box from its Debian package, on the same test desktop, one at a time.
//
// For each program: the time from starting the process until it is ready and idle, its resident
// memory a second later, and its voluntary context switches per second over 10 s of idling.
// "Ready and idle" is the same for all three: the first moment after which the process used no
// CPU for 200 ms. For the engine, also the time until it logs "Engine Started", which it logs
// after its macros are loaded and every hot key is grabbed.
//
// The 200 macros: the engine's macros are the ones its macro domain builds (the three switchers,
// the default group and the quick macros of the macro actions); no file or setting it reads holds
// a list of macros. So the engine with 200 macros is engine_with_macros: the engine's own run,
// which once started adds 200 macros with a hot key each to the default group, registers them
// and logs "Bench macros registered: 200 macros, K hot keys held". Its start ends at that line,
// and it counts only when K is 200 in every run.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/BenchProcesses.h"

extern char** environ;

namespace {

using qvbench::Now;
using qvbench::ReadFile;
using qvbench::Sleep;
using qvbench::Spawn;
using qvbench::Stop;

constexpr int kRuns = 5;
constexpr double kIdleQuietSeconds = 0.2;
constexpr double kReadyTimeoutSeconds = 20;
constexpr double kStartUpSettleSeconds = 12.0;

// utime + stime in clock ticks; nothing once the process is gone.
std::optional<long> CPUTicks(pid_t inPid) {
  const std::string stat = ReadFile("/proc/" + std::to_string(inPid) + "/stat");
  const size_t close = stat.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; fields >> field; ++i) {
    if (i == 14) utime = std::atol(field.c_str());
    if (i == 15) {
      stime = std::atol(field.c_str());
      return utime + stime;
    }
  }
  return std::nullopt;
}

long StatusField(pid_t inPid, const std::string& inName) {
  std::istringstream status(ReadFile("/proc/" + std::to_string(inPid) + "/status"));
  for (std::string line; std::getline(status, line);)
    if (line.rfind(inName + ":", 0) == 0) return std::atol(line.c_str() + inName.size() + 1);
  return -1;
}

struct Program {
  std::string name;
  std::vector<std::string> argv;
  std::string readyLogLine;  // for the engine: the line that says start-up has finished
};

struct Measure {
  double idleAfter = -1;  // seconds from the start until ready and idle
  double logReady = -1;   // seconds until the log line, where there is one
  long rssKiB = -1;
  double switchesPerSecond = -1;
  std::string logLine;  // the whole ready line, where there is one
};

std::optional<Measure> MeasureOnce(const Program& inProgram, const std::string& inLogPath, bool inIdle) {
  std::filesystem::remove(inLogPath);
  const double start = Now();
  const pid_t pid = Spawn(inProgram.argv);
  if (!pid) return std::nullopt;
  Measure m;
  long lastTicks = -1;
  double lastChange = start;
  while (Now() - start < kReadyTimeoutSeconds) {
    const double now = Now();
    if (!inProgram.readyLogLine.empty() && m.logReady < 0) {
      const std::string log = ReadFile(inLogPath);
      const size_t found = log.find(inProgram.readyLogLine);
      if (found != std::string::npos && log.find('\n', found) != std::string::npos) {
        m.logReady = now - start;
        m.logLine = log.substr(found, log.find('\n', found) - found);
      }
    }
    const std::optional<long> ticks = CPUTicks(pid);
    if (!ticks) break;
    if (*ticks != lastTicks) {
      lastTicks = *ticks;
      lastChange = now;
    } else if (now - lastChange >= kIdleQuietSeconds && (inProgram.readyLogLine.empty() || m.logReady >= 0)) {
      // CPU time is counted in ticks of 10 ms: a process may still be busy after its last tick.
      m.idleAfter = std::max(lastChange - start, m.logReady);
      break;
    }
    Sleep(0.002);
  }
  if (m.idleAfter < 0) {
    Stop(pid);
    return std::nullopt;
  }
  Sleep(1.0);
  m.rssKiB = StatusField(pid, "VmRSS");
  if (inIdle) {
    // Idle means after the whole start: the engine runs a 3.9 s pause at start-up that shows a
    // macro running, ticking all the while, and saves the time that run saved once, up to 10 s
    // later. Every program gets the same wait.
    const double idleFrom = start + kStartUpSettleSeconds;
    if (Now() < idleFrom) Sleep(idleFrom - Now());
    const long before = StatusField(pid, "voluntary_ctxt_switches");
    Sleep(10.0);
    m.switchesPerSecond = (StatusField(pid, "voluntary_ctxt_switches") - before) / 10.0;
  }
  Stop(pid);
  return m;
}

double Median(std::vector<double> inValues) {
  if (inValues.empty()) return -1;
  std::sort(inValues.begin(), inValues.end());
  return inValues[inValues.size() / 2];
}

// inCheck: whether one run's ready line shows the run counts.
std::optional<Measure> MeasureProgram(const Program& inProgram, const std::string& inLogPath,
                                      bool (*inCheck)(const std::string& inLogLine) = nullptr) {
  std::vector<double> idle, log, rss;
  Measure result;
  for (int run = 0; run < kRuns; ++run) {
    const std::optional<Measure> m = MeasureOnce(inProgram, inLogPath, run == kRuns - 1);
    if (!m) {
      std::printf("%-16s did not become ready and idle within %.0f s\n", inProgram.name.c_str(), kReadyTimeoutSeconds);
      return std::nullopt;
    }
    if (inCheck && !inCheck(m->logLine)) {
      std::printf("%-16s run %d does not count: \"%s\"\n", inProgram.name.c_str(), run + 1, m->logLine.c_str());
      return std::nullopt;
    }
    result.logLine = m->logLine;
    idle.push_back(m->idleAfter);
    log.push_back(m->logReady);
    rss.push_back(double(m->rssKiB));
    if (run == kRuns - 1) result.switchesPerSecond = m->switchesPerSecond;
  }
  result.idleAfter = Median(idle);
  result.logReady = Median(log);
  result.rssKiB = long(Median(rss));
  std::printf("%-16s ready and idle %7.1f ms", inProgram.name.c_str(), result.idleAfter * 1000);
  if (result.logReady >= 0) std::printf(" (start-up logged done at %.1f ms)", result.logReady * 1000);
  std::printf(", resident %6ld KiB, idle %.1f voluntary switches/s\n", result.rssKiB, result.switchesPerSecond);
  return result;
}

bool Installed(const std::string& inPath) { return access(inPath.c_str(), X_OK) == 0; }

void PrintRatio(const char* inWhat, const std::string& inName, double inValue, const std::string& inPeerName,
                double inPeer) {
  const std::string ratio = inName + " / " + inPeerName;
  if (inValue >= 0 && inPeer > 0)
    std::printf("  %-28s %-32s = %.2f\n", inWhat, ratio.c_str(), inValue / inPeer);
  else if (inValue == 0 && inPeer == 0)
    std::printf("  %-28s %-32s : both 0\n", inWhat, ratio.c_str());
  else if (inPeer == 0)
    std::printf("  %-28s %-32s : %s has 0, %s %.1f\n", inWhat, ratio.c_str(), inPeerName.c_str(), inName.c_str(), inValue);
}

void PrintRatios(const std::string& inName, const Measure& inMeasure, const std::string& inPeerName, const Measure& inPeer) {
  PrintRatio("ready and idle", inName, inMeasure.idleAfter, inPeerName, inPeer.idleAfter);
  PrintRatio("resident memory", inName, double(inMeasure.rssKiB), inPeerName, double(inPeer.rssKiB));
  PrintRatio("idle voluntary switches/s", inName, inMeasure.switchesPerSecond, inPeerName, inPeer.switchesPerSecond);
}

constexpr int kBenchMacros = 200;

// "Bench macros registered: 200 macros, 200 hot keys held", and nothing less.
bool AllBenchHotKeysHeld(const std::string& inLogLine) {
  const size_t colon = inLogLine.find(": ");
  int macros = -1, held = -1;
  return colon != std::string::npos &&
         std::sscanf(inLogLine.c_str() + colon + 2, "%d macros, %d hot keys held", &macros, &held) == 2 &&
         macros == kBenchMacros && held == kBenchMacros;
}

}  // namespace

int main() {
  if (!getenv("DISPLAY")) {
    std::fprintf(stderr, "startup_bench: needs the test desktop (scripts/with-desktop)\n");
    return 1;
  }
  // A home of its own, so that every program starts from nothing and the user's files stay.
  char pattern[] = "/tmp/qv-startup-bench-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  const std::string home = pattern;
  for (const char* sub : {"/config/Quorvane", "/state", "/data", "/cache"}) std::filesystem::create_directories(home + sub);
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
  setenv("XDG_STATE_HOME", (home + "/state").c_str(), 1);
  setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
  setenv("XDG_CACHE_HOME", (home + "/cache").c_str(), 1);
  unsetenv("QT_QPA_PLATFORM");
  std::ofstream(home + "/config/Quorvane/com.velmont.quorvane.engine.plist")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
         "<key>Debug</key><string>display</string></dict></plist>\n";
  const std::string engineLog = home + "/state/Quorvane/Engine.log";

  std::printf("Start-up, memory and idling of background programs (median of %d starts)\n", kRuns);
  const std::optional<Measure> engine =
      MeasureProgram({"Quorvane Engine", {QV_ENGINE_PROGRAM}, "Engine Started"}, engineLog);
  const std::string withMacrosName = "engine+" + std::to_string(kBenchMacros);
  const std::optional<Measure> withMacros = MeasureProgram(
      {withMacrosName, {QV_ENGINE_WITH_MACROS_PROGRAM, "--bench-macros", std::to_string(kBenchMacros)},
       "Bench macros registered"},
      engineLog, AllBenchHotKeysHeld);
  if (withMacros) std::printf("%-16s %s\n", withMacrosName.c_str(), withMacros->logLine.c_str());
  if (engine && withMacros) PrintRatios(withMacrosName, *withMacros, "engine", *engine);

  const struct {
    Program program;
    std::string path;
  } peers[] = {
      // Super as its modifier: the window manager keeps Alt+Tab for itself.
      {{"alttab", {"/usr/bin/alttab", "-mk", "Super_L"}, ""}, "/usr/bin/alttab"},
      {{"copyq", {"/usr/bin/copyq"}, ""}, "/usr/bin/copyq"},
  };
  int status = engine && withMacros ? 0 : 1;
  for (const auto& peer : peers) {
    if (!Installed(peer.path)) {
      std::printf("%-16s not installed (scripts/install-deps installs it)\n", peer.program.name.c_str());
      continue;
    }
    const std::optional<Measure> m = MeasureProgram(peer.program, "");
    if (!m) continue;
    if (engine) PrintRatios("engine", *engine, peer.program.name, *m);
    if (withMacros) PrintRatios(withMacrosName, *withMacros, peer.program.name, *m);
  }
  std::filesystem::remove_all(home);
  return status;
}
