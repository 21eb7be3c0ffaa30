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
// a list of macros, and sending it actions to run makes no macros. So the engine starts here
// with the macros it builds by itself, and this says so instead of counting that as a start
// with 200 macros.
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

extern char** environ;

namespace {

constexpr int kRuns = 5;
constexpr double kIdleQuietSeconds = 0.2;
constexpr double kReadyTimeoutSeconds = 20;

double Now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

void Sleep(double inSeconds) {
  timespec t{time_t(inSeconds), long((inSeconds - time_t(inSeconds)) * 1e9)};
  nanosleep(&t, nullptr);
}

std::string ReadFile(const std::string& inPath) {
  std::ifstream file(inPath);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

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
};

pid_t Spawn(const Program& inProgram) {
  std::vector<char*> argv;
  for (const std::string& a : inProgram.argv) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = 0;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

void Stop(pid_t inPid) {
  kill(inPid, SIGTERM);
  for (int i = 0; i < 500; ++i) {
    if (waitpid(inPid, nullptr, WNOHANG) == inPid) return;
    Sleep(0.01);
  }
  kill(inPid, SIGKILL);
  waitpid(inPid, nullptr, 0);
}

std::optional<Measure> MeasureOnce(const Program& inProgram, const std::string& inLogPath, bool inIdle) {
  std::filesystem::remove(inLogPath);
  const double start = Now();
  const pid_t pid = Spawn(inProgram);
  if (!pid) return std::nullopt;
  Measure m;
  long lastTicks = -1;
  double lastChange = start;
  while (Now() - start < kReadyTimeoutSeconds) {
    const double now = Now();
    if (!inProgram.readyLogLine.empty() && m.logReady < 0 &&
        ReadFile(inLogPath).find(inProgram.readyLogLine) != std::string::npos)
      m.logReady = now - start;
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

std::optional<Measure> MeasureProgram(const Program& inProgram, const std::string& inLogPath) {
  std::vector<double> idle, log, rss;
  Measure result;
  for (int run = 0; run < kRuns; ++run) {
    const std::optional<Measure> m = MeasureOnce(inProgram, inLogPath, run == kRuns - 1);
    if (!m) {
      std::printf("%-16s did not become ready and idle within %.0f s\n", inProgram.name.c_str(), kReadyTimeoutSeconds);
      return std::nullopt;
    }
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

void PrintRatio(const char* inWhat, double inEngine, double inPeer, const std::string& inPeerName) {
  if (inEngine >= 0 && inPeer > 0)
    std::printf("  %-28s engine / %-7s = %.2f\n", inWhat, inPeerName.c_str(), inEngine / inPeer);
  else if (inEngine == 0 && inPeer == 0)
    std::printf("  %-28s engine / %-7s : both 0\n", inWhat, inPeerName.c_str());
  else if (inPeer == 0)
    std::printf("  %-28s engine / %-7s : %s has 0, the engine %.1f\n", inWhat, inPeerName.c_str(), inPeerName.c_str(), inEngine);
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
  std::printf("the engine starts with the switcher macros it builds; it reads no list of macros to load 200 from\n");
  const std::optional<Measure> engine =
      MeasureProgram({"Quorvane Engine", {QV_ENGINE_PROGRAM}, "Engine Started"}, engineLog);

  const struct {
    Program program;
    std::string path;
  } peers[] = {
      // Super as its modifier: the window manager keeps Alt+Tab for itself.
      {{"alttab", {"/usr/bin/alttab", "-mk", "Super_L"}, ""}, "/usr/bin/alttab"},
      {{"copyq", {"/usr/bin/copyq"}, ""}, "/usr/bin/copyq"},
  };
  int status = engine ? 0 : 1;
  for (const auto& peer : peers) {
    if (!Installed(peer.path)) {
      std::printf("%-16s not installed (scripts/install-deps installs it)\n", peer.program.name.c_str());
      continue;
    }
    const std::optional<Measure> m = MeasureProgram(peer.program, "");
    if (!m || !engine) continue;
    PrintRatio("ready and idle", engine->idleAfter, m->idleAfter, peer.program.name);
    PrintRatio("resident memory", double(engine->rssKiB), double(m->rssKiB), peer.program.name);
    PrintRatio("idle voluntary switches/s", engine->switchesPerSecond, m->switchesPerSecond, peer.program.name);
  }
  std::filesystem::remove_all(home);
  return status;
}
