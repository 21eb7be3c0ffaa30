// A typed abbreviation to its macro's start, and on to the command the macro runs, ours against
// AutoKey's. The benchmark types " qvx" with XTest, one key every 30 ms, into a test client
// window that has the focus. Each sample runs from the press of the abbreviation's last key to
// two moments, each a line feed arriving on a named pipe the benchmark reads:
//   - the macro started: the first thing the macro does is write the line (ours as its action
//     begins, AutoKey's as its script's first statement);
//   - the command ran: the command line is the shell's own echo into a second pipe, started
//     through /bin/sh by both programs.
// Ours is a macro whose typed-string trigger "qvx" (no deletes) runs a shell-script action, in
// this process on the X11 backend, as the engine runs it (with the engine's desktop-notification
// ticket); AutoKey's is a script bound to the abbreviation "qvx" (fired at once, no
// backspacing). The target: ours at most half of AutoKey's median from the key to the macro's
// start. Beside them, the floor both share on the way to the command: the same command line
// started through /bin/sh by this process directly, without any trigger.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <thread>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/Percentile.h"
#include "support/BenchDesktop.h"
#include "Actions/AExecuteBaseScript.h"
#include "Actions/HExecuteActionListManager.h"
#include "CoreFoundation/CFQt.h"
#include "CFMethods/CFContainer.h"
#include "CoreFoundation/CFURL.h"
#include "Engine/EngineModuleRegistrations.h"
#include "Engine/ZXEngineAppDelegate.h"
#include "Notifications/DesktopNotifications.h"
#include "Macros/MMacro.h"
#include "Triggers/TTypedStringTrigger.h"
#include "abbreviations/AutoKeyPeer.h"
#include "desktop/MacKeyCodes.h"
#include "desktop/x11/X11Desktop.h"
#include "support/BenchProcesses.h"
#include "support/EventLoopWaits.h"
#include "support/PrivateHome.h"
#include "support/XServerFloor.h"
#include "support/DesktopBenchmarkMain.h"

extern char** environ;

namespace {

constexpr int kSamples = 40;
constexpr int kWarmUp = 3;
constexpr double kKeyInterval = 0.03;
constexpr double kPauseBetweenSamples = 0.2;
constexpr const char* kAbbreviation = "qvx";
// Space, then q, v, x (Mac key codes): the space ends any word the abbreviation would be inside.
constexpr UInt16 kTypedKeys[] = {49, 12, 9, 7};
constexpr const char* kClientTitle = "Abbreviations";

PrivateHome* gHome = nullptr;

// The engine's own ticket, read from the source tree: this program has no bundle of its own.
class EngineTicket : public GrowlDelegate {
 public:
  CFDictionaryRef CopyRegistrationDictionaryForGrowl() const override {
    const char* path = QV_ENGINE_TICKET;
    CFContainer<CFURLRef> url(CFURLCreateFromFileSystemRepresentation(
        nullptr, reinterpret_cast<const UInt8*>(path), static_cast<CFIndex>(std::strlen(path)), false));
    return CopyRegistrationTicketAt(url.Get());
  }
  CFStringRef ApplicationNameForGrowl() const override { return CFSTR("Quorvane"); }
};

class Keyboard : public qvbench::XServerClient {
 public:
  void Tap(UInt16 inMacKey) {
    const auto code = static_cast<xcb_keycode_t>(*qvdesktop::EvdevCodeForMacKey(inMacKey) + 8);
    xcb_test_fake_input(mConnection, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(mConnection, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(mConnection);
  }
};

// The times at which lines arrive on a named pipe, taken by a thread of its own that waits in
// read() for them: the command both programs start is the shell's own "echo" into the pipe, so
// that a sample ends the moment the shell runs its command line, with no second program to load.
class PipeArrivals {
 public:
  explicit PipeArrivals(std::string inPath) : mPath(std::move(inPath)) {
    mkfifo(mPath.c_str(), 0600);
    // Open for writing too, so that the reader never sees the end of the pipe between writers.
    mPipe = open(mPath.c_str(), O_RDWR | O_CLOEXEC);
    if (mPipe >= 0 && pipe2(mStop, O_CLOEXEC) == 0) mReader = std::thread([this] { Read(); });
  }
  ~PipeArrivals() {
    if (mReader.joinable()) {
      (void) !write(mStop[1], "", 1);
      mReader.join();
      close(mStop[0]);
      close(mStop[1]);
    }
    if (mPipe >= 0) close(mPipe);
    unlink(mPath.c_str());
  }
  bool IsOpen() const { return mReader.joinable(); }
  // A line from this process: open, write, close, as the peer's script does.
  void Stamp() const {
    const int pipe = open(mPath.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (pipe < 0) return;
    (void) !write(pipe, "\n", 1);
    close(pipe);
  }
  const std::string& Path() const { return mPath; }
  void Clear() {
    std::lock_guard lock(mMutex);
    mTimes.clear();
  }
  std::vector<double> Times() const {
    std::lock_guard lock(mMutex);
    return mTimes;
  }

 private:
  void Read() {
    pollfd fds[] = {{mPipe, POLLIN, 0}, {mStop[0], POLLIN, 0}};
    char buffer[256];
    for (;;) {
      fds[0].revents = fds[1].revents = 0;
      if (poll(fds, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return;
      }
      if (fds[1].revents) return;
      if (!(fds[0].revents & POLLIN)) continue;
      const double arrived = qvbench::Now();
      const ssize_t length = read(mPipe, buffer, sizeof buffer);
      std::lock_guard lock(mMutex);
      for (ssize_t i = 0; i < length; ++i)
        if (buffer[i] == '\n') mTimes.push_back(arrived);
    }
  }

  std::string mPath;
  int mPipe = -1;
  int mStop[2] = {-1, -1};
  std::thread mReader;
  mutable std::mutex mMutex;
  std::vector<double> mTimes;
};

// Our side's shell-script action, which notes the macro's start as it begins.
class StampingShellScript : public AExecuteShellScript {
 public:
  explicit StampingShellScript(const PipeArrivals& inStarted) : mStarted(inStarted) {}
  HBaseAction* Clone() const override { return new StampingShellScript(*this); }
  float DoAction() override {
    mStarted.Stamp();
    return AExecuteShellScript::DoAction();
  }

 private:
  const PipeArrivals& mStarted;
};

// The pipes of one side: its macro's start and its command's.
struct SidePipes {
  PipeArrivals& started;
  PipeArrivals& command;
};

struct Samples {
  std::vector<double> started;  // key to the macro's start
  std::vector<double> command;  // key to the command's
};

using qvbench::RunLoopFor;
using qvbench::RunLoopUntil;

// Types the keys once; the time the last one was pressed.
double TypeAbbreviation(Keyboard& ioKeyboard) {
  double lastPressedAt = 0;
  for (size_t i = 0; i < std::size(kTypedKeys); ++i) {
    if (i > 0) RunLoopFor(kKeyInterval);
    lastPressedAt = qvbench::Now();
    ioKeyboard.Tap(kTypedKeys[i]);
  }
  return lastPressedAt;
}

// Types the abbreviation until a command has started, for up to inSeconds: the program listens.
bool WaitUntilListening(Keyboard& ioKeyboard, PipeArrivals& ioStamps, double inSeconds) {
  const double deadline = qvbench::Now() + inSeconds;
  while (qvbench::Now() < deadline) {
    ioStamps.Clear();
    TypeAbbreviation(ioKeyboard);
    if (RunLoopUntil([&] { return !ioStamps.Times().empty(); }, 1.0)) {
      RunLoopFor(kPauseBetweenSamples);
      return true;
    }
  }
  return false;
}

// After the warm-up, the times from each abbreviation's last key to its macro's start and to its
// command's; empty when one typing started nothing.
Samples TypedToStarted(Keyboard& ioKeyboard, const SidePipes& ioPipes) {
  Samples samples;
  for (int i = 0; i < kWarmUp + kSamples; ++i) {
    ioPipes.started.Clear();
    ioPipes.command.Clear();
    const double typedAt = TypeAbbreviation(ioKeyboard);
    if (!RunLoopUntil([&] { return !ioPipes.command.Times().empty(); }, 3.0)) return {};
    const std::vector<double> started = ioPipes.started.Times();
    if (started.empty()) return {};
    if (i >= kWarmUp) {
      samples.started.push_back(started.front() - typedAt);
      samples.command.push_back(ioPipes.command.Times().front() - typedAt);
    }
    // Our run ends once its script has been reaped.
    RunLoopUntil([] { return !HExecuteActionListManager::IsAnyExecuting(); }, 3.0);
    RunLoopFor(kPauseBetweenSamples);
  }
  return samples;
}

using qvbench::Percentile;

// The command line started through /bin/sh from here, kSamples times: spawn to its start.
std::vector<double> CommandFloor(const std::string& inCommandLine, PipeArrivals& ioStamps) {
  std::vector<double> samples;
  for (int i = 0; i < kSamples; ++i) {
    ioStamps.Clear();
    char* argv[] = {const_cast<char*>("/bin/sh"), const_cast<char*>("-c"), const_cast<char*>(inCommandLine.c_str()),
                    nullptr};
    pid_t pid = 0;
    const double spawnedAt = qvbench::Now();
    if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, argv, environ) != 0) return {};
    waitpid(pid, nullptr, 0);
    RunLoopUntil([&] { return !ioStamps.Times().empty(); }, 1.0);
    const std::vector<double> stamps = ioStamps.Times();
    if (stamps.empty()) return {};
    samples.push_back(stamps.front() - spawnedAt);
    qvbench::Sleep(0.02);
  }
  return samples;
}

size_t KeysReceived(const std::string& inLog) {
  std::ifstream file(inLog);
  const std::string prefix = std::string("key ") + kClientTitle + " ";
  size_t count = 0;
  for (std::string line; std::getline(file, line);) count += line.rfind(prefix, 0) == 0;
  return count;
}

// The macro of our side: the typed-string trigger, no deletes, and the shell-script action.
std::unique_ptr<MMacro> MakeMacro(const PipeArrivals& inStarted, const std::string& inCommandLine) {
  auto macro = std::make_unique<MMacro>();
  auto* trigger = static_cast<TTypedStringTrigger*>(TTriggerFactory(kTrigger_TypedString).CreateTrigger());
  CFCS abbreviation(CFStringCreateWithCString(nullptr, kAbbreviation, kCFStringEncodingUTF8));
  trigger->SetTypedString(abbreviation.Get());
  trigger->SetSimulateDeletes(false);
  macro->AddTrigger(trigger);
  auto* script = new StampingShellScript(inStarted);
  CFCS text(CFStringCreateWithQString(QString::fromStdString(inCommandLine)));
  script->SetText(text.Get());
  script->SetDisplayKind(AExecuteBaseScript::kNone);
  macro->AddAction(script);
  return macro;
}

void BM_TypedAbbreviationToMacroOursAgainstAutoKey(benchmark::State& ioState) {
  if (!qvbench::AutoKeyPeer::Installed()) {
    ioState.SkipWithError("AutoKey is not installed (scripts/install-deps installs autokey-gtk)");
    return;
  }
  const std::string log = gHome->Root() + "/client.log";
  const qvbench::TestClient client = qvbench::StartTestClient(kClientTitle, "QvAbbreviations", log);
  if (!qvbench::WaitUntilReady({client}, 10)) {
    ioState.SkipWithError("the test client did not start");
    return;
  }
  // The client's window takes the focus when it maps; give the window manager its moment.
  RunLoopFor(0.5);
  Keyboard keyboard;
  PipeArrivals ourStarts(gHome->Root() + "/ours-started.pipe"), ourStamps(gHome->Root() + "/ours.pipe"),
      theirStarts(gHome->Root() + "/autokey-started.pipe"), theirStamps(gHome->Root() + "/autokey.pipe"),
      floorStamps(gHome->Root() + "/floor.pipe");
  const SidePipes ourPipes{ourStarts, ourStamps}, theirPipes{theirStarts, theirStamps};
  if (!ourStarts.IsOpen() || !ourStamps.IsOpen() || !theirStarts.IsOpen() || !theirStamps.IsOpen() ||
      !floorStamps.IsOpen()) {
    qvbench::Stop(client.pid);
    ioState.SkipWithError("the named pipes for the command's stamps cannot be made");
    return;
  }
  // The home's path holds no quote.
  const auto command = [](const PipeArrivals& inStamps) { return "echo > '" + inStamps.Path() + "'"; };

  Samples ours, theirs;
  std::vector<double> floor;
  std::string failure;
  for (auto _ : ioState) {
    floor = CommandFloor(command(floorStamps), floorStamps);
    std::unique_ptr<MMacro> macro = MakeMacro(ourStarts, command(ourStamps));
    macro->RegisterTriggers();
    if (!WaitUntilListening(keyboard, ourStamps, 5.0)) failure = "our typed-string trigger started no command";
    if (failure.empty()) ours = TypedToStarted(keyboard, ourPipes);
    if (failure.empty() && ours.command.empty())
      failure = "an abbreviation typed to our trigger did not run its macro through to the command";
    macro->UnregisterTriggers();
    macro.reset();
    if (!failure.empty()) break;

    qvbench::AutoKeyPeer autokey;
    if (!autokey.Start(kAbbreviation, QString::fromStdString(theirStarts.Path()),
                       QString::fromStdString(command(theirStamps)))) {
      failure = "AutoKey did not start";
      break;
    }
    if (!WaitUntilListening(keyboard, theirStamps, 30.0)) {
      failure = "AutoKey started no command within 30 s; its output:\n" + autokey.OutputTail().toStdString();
      break;
    }
    theirs = TypedToStarted(keyboard, theirPipes);
    if (theirs.command.empty())
      failure = "an abbreviation typed to AutoKey did not run its script through to the command";
  }
  const size_t received = KeysReceived(log);
  qvbench::Stop(client.pid);
  if (!failure.empty()) {
    ioState.SkipWithError(failure.c_str());
    return;
  }
  const double ourStart = qvbench::Median(ours.started), theirStart = qvbench::Median(theirs.started);
  const double startRatio = theirStart > 0 ? ourStart / theirStart : 0;
  ioState.counters["started_ours_median_ms"] = ourStart * 1e3;
  ioState.counters["started_ours_p90_ms"] = Percentile(ours.started, 0.9) * 1e3;
  ioState.counters["started_autokey_median_ms"] = theirStart * 1e3;
  ioState.counters["started_autokey_p90_ms"] = Percentile(theirs.started, 0.9) * 1e3;
  ioState.counters["started_ours_over_autokey"] = startRatio;
  const double ourCommand = qvbench::Median(ours.command), theirCommand = qvbench::Median(theirs.command);
  const double commandRatio = theirCommand > 0 ? ourCommand / theirCommand : 0;
  ioState.counters["command_ours_median_ms"] = ourCommand * 1e3;
  ioState.counters["command_autokey_median_ms"] = theirCommand * 1e3;
  ioState.counters["command_ours_over_autokey"] = commandRatio;
  const double floorMedian = qvbench::Median(floor);
  ioState.counters["command_floor_ms"] = floorMedian * 1e3;
  // What each program adds to starting the command: the typed key's way to the command line.
  const double aboveFloor =
      theirCommand > floorMedian ? (ourCommand - floorMedian) / (theirCommand - floorMedian) : 0;
  ioState.counters["command_ours_over_autokey_above_floor"] = aboveFloor;
  ioState.counters["client_keys"] = static_cast<double>(received);
  std::printf("typed abbreviation to macro started (%d samples each): ours %.2f ms (p90 %.2f ms), AutoKey %.2f ms "
              "(p90 %.2f ms): ours/AutoKey %.3f, %s\n",
              kSamples, ourStart * 1e3, Percentile(ours.started, 0.9) * 1e3, theirStart * 1e3,
              Percentile(theirs.started, 0.9) * 1e3, startRatio,
              startRatio <= 0.5 ? "at most half of AutoKey's" : "ABOVE HALF of AutoKey's");
  std::printf("typed abbreviation to its command run: ours %.2f ms (p90 %.2f ms), AutoKey %.2f ms (p90 %.2f ms): "
              "ours/AutoKey %.3f\n",
              ourCommand * 1e3, Percentile(ours.command, 0.9) * 1e3, theirCommand * 1e3,
              Percentile(theirs.command, 0.9) * 1e3, commandRatio);
  std::printf("the command alone, started through /bin/sh from the benchmark: %.2f ms; above it, ours/AutoKey %.3f\n",
              floorMedian * 1e3, aboveFloor);
  if (received < 2 * (kWarmUp + kSamples) * std::size(kTypedKeys))
    std::printf("note: the test client's window received only %zu of the typed keys\n", received);
}
BENCHMARK(BM_TypedAbbreviationToMacroOursAgainstAutoKey)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  PrivateHome home;
  gHome = &home;
  const EngineTicket ticket;
  const int status = qvbench::RunDesktopBenchmarks(argc, argv, "abbreviation_bench", [&] {
    RegisterEngineModules();
    GrowlApplicationBridge::SetGrowlDelegate(&ticket);
  });
  GrowlApplicationBridge::SetGrowlDelegate(nullptr);
  return status;
}
