// The script and typing actions against their peers, on the test desktop:
//   - an XTest press of a hot key to the command of a shell-script action started (the command
//     writes the time), once through our trigger and execution manager, once through sxhkd
//     running the same command through its shell;
//   - 1,000 characters typed into a test client at the default keystroke delay (0.01 s) by an
//     insert-text action, and by xdotool type with the same delay; every character must arrive.
//     xdotool's --delay is split between the press and the release of each key (--delay 10
//     types a character every 5 ms or so, measured here), so the same 0.01 s between characters
//     is --delay 20.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xtest.h>

#include <QProcess>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/SxhkdPeer.h"
#include "support/BenchDesktop.h"
#include "Actions/AExecuteBaseScript.h"
#include "Actions/AInsertText.h"
#include "Actions/HExecuteActionListManager.h"
#include "Carbon/CarbonEvents.h"
#include "CoreFoundation/CFQt.h"
#include "Triggers/THotKeyTrigger.h"
#include "Triggers/TTriggerManagerDomain.h"
#include "desktop/MacKeyCodes.h"
#include "desktop/x11/X11Desktop.h"
#include "support/BenchProcesses.h"
#include "support/PrivateHome.h"
#include "support/XServerFloor.h"
#include "support/EventLoopWaits.h"
#include "support/DesktopBenchmarkMain.h"

namespace {

constexpr int kSamples = 100;
constexpr int kWarmUp = 10;
constexpr UInt16 kKeyK = 40, kKeyL = 37;
constexpr UInt16 kControlKeyCode = 59, kOptionKeyCode = 58;
constexpr int kTypedCharacters = 1000;

PrivateHome* gHome = nullptr;

class Keyboard : public qvbench::XServerClient {
 public:
  void Post(UInt16 inMacKey, bool inDown) {
    xcb_test_fake_input(mConnection, inDown ? XCB_KEY_PRESS : XCB_KEY_RELEASE,
                        static_cast<xcb_keycode_t>(*qvdesktop::EvdevCodeForMacKey(inMacKey) + 8), XCB_CURRENT_TIME,
                        XCB_NONE, 0, 0, 0);
    xcb_flush(mConnection);
  }
};

// A hot-key trigger whose macro runs one action, as a macro's run does.
class ActionHotKeyTrigger : public THotKeyTrigger {
 public:
  ActionHotKeyTrigger(UInt16 inKeyCode, UInt32 inModifiers, const HBaseAction& inAction)
      : THotKeyTrigger(TTriggerFactory(kTrigger_HotKey)), mAction(inAction) {
    SetKeyCodeAndModifiers(inKeyCode, inModifiers);
    TTriggerManagerDomain::AddTrigger(this);
    Register();
  }
  ~ActionHotKeyTrigger() override {
    Unregister();
    TTriggerManagerDomain::RemoveTrigger(this);
  }
  void ExecuteMacro() override { new HExecuteActionListManager(mAction, NULL); }

 private:
  const HBaseAction& mAction;
};

std::vector<double> Stamps(const std::string& inPath) {
  std::vector<double> stamps;
  std::ifstream file(inPath);
  for (long long nanoseconds; file >> nanoseconds;) stamps.push_back(nanoseconds / 1e9);
  return stamps;
}

// Runs the event loop as the engine does until inDone, for up to inMilliseconds.
bool RunLoopUntil(const std::function<bool()>& inDone, int inMilliseconds = 2000) {
  return qvbench::RunLoopUntil(inDone, inMilliseconds / 1000.0);
}

// Presses Control+Alt+inKey; after the warm-up, the time from each press to the first stamp the
// command wrote for it (the file is emptied before each press).
std::vector<double> PressToStamp(Keyboard& ioKeyboard, UInt16 inKey, const std::string& inStamps, bool& outFailed) {
  std::vector<double> samples;
  outFailed = false;
  ioKeyboard.Post(kControlKeyCode, true);
  ioKeyboard.Post(kOptionKeyCode, true);
  for (int i = 0; i < kWarmUp + kSamples; ++i) {
    std::ofstream(inStamps, std::ios::trunc).close();
    const double pressedAt = qvbench::Now();
    ioKeyboard.Post(inKey, true);
    if (!RunLoopUntil([&] { return !Stamps(inStamps).empty(); })) {
      outFailed = true;
      break;
    }
    const double stampedAt = Stamps(inStamps).front();
    ioKeyboard.Post(inKey, false);
    if (i >= kWarmUp) samples.push_back(stampedAt - pressedAt);
    // The run ends once its script has been reaped; the key is up for the server.
    RunLoopUntil([] { return !HExecuteActionListManager::IsAnyExecuting(); });
    ioKeyboard.RoundTripSeconds();
    qvbench::Sleep(0.002);
  }
  ioKeyboard.Post(kOptionKeyCode, false);
  ioKeyboard.Post(kControlKeyCode, false);
  return samples;
}

void BM_HotKeyToShellScriptOursAgainstSxhkd(benchmark::State& ioState) {
  Keyboard keyboard;
  const std::string ours = gHome->Root() + "/ours.stamps", theirs = gHome->Root() + "/sxhkd.stamps";
  const std::string command = std::string(QV_HOTKEY_STAMP) + " ";
  AExecuteShellScript script;
  CFCS text(CFStringCreateWithQString(QString::fromStdString(command + ours)));
  script.SetText(text.Get());
  script.SetDisplayKind(AExecuteBaseScript::kNone);
  ActionHotKeyTrigger trigger(kKeyK, controlKey | optionKey, script);

  qvbench::SxhkdPeer sxhkd;
  if (!sxhkd.Start(gHome->Root(), "ctrl + alt + l", command + theirs)) {
    ioState.SkipWithError("sxhkd is not installed (scripts/install-deps installs it)");
    return;
  }
  qvbench::Sleep(1.0);  // its grabs are in place

  std::vector<double> ourSamples, theirSamples;
  bool failed = false;
  for (auto _ : ioState) {
    ourSamples = PressToStamp(keyboard, kKeyK, ours, failed);
    if (!failed) theirSamples = PressToStamp(keyboard, kKeyL, theirs, failed);
  }
  if (failed) {
    ioState.SkipWithError("a press started no command");
    return;
  }
  const double ourMedian = qvbench::Median(ourSamples), theirMedian = qvbench::Median(theirSamples);
  ioState.counters["ours_median_us"] = ourMedian * 1e6;
  ioState.counters["sxhkd_median_us"] = theirMedian * 1e6;
  const double ratio = theirMedian > 0 ? ourMedian / theirMedian : 0;
  ioState.counters["ours_over_sxhkd"] = ratio;
  std::printf("hot key to shell-script command: ours %.0f us, sxhkd %.0f us: ours/sxhkd %.2f, %s\n", ourMedian * 1e6,
              theirMedian * 1e6, ratio, ratio <= 1.0 ? "at most sxhkd's" : "SLOWER than sxhkd");
}
BENCHMARK(BM_HotKeyToShellScriptOursAgainstSxhkd)->Iterations(1)->Unit(benchmark::kMillisecond);

// The text the client's window received so far.
QString TypedText(const std::string& inLog, const QString& inTitle) {
  QString text;
  std::ifstream file(inLog);
  const std::string prefix = "key " + inTitle.toStdString() + " ";
  for (std::string line; std::getline(file, line);) {
    if (line.rfind(prefix, 0) != 0) continue;
    const std::string rest = line.substr(prefix.size());
    const size_t space = rest.find(' ');
    if (space != std::string::npos) text += QUrl::fromPercentEncoding(QByteArray::fromStdString(rest.substr(space + 1)));
  }
  return text;
}

void BM_Type1000CharactersOursAgainstXdotool(benchmark::State& ioState) {
  QString text;
  for (int i = 0; text.size() < kTypedCharacters; ++i) text += QChar("abcdefghij klmnopqrstuvwxyz0123456789"[i % 37]);
  const std::string log = gHome->Root() + "/client.log";
  const qvbench::TestClient client = qvbench::StartTestClient("Typed", "QvTyped", log);
  if (!qvbench::WaitUntilReady({client}, 10)) {
    ioState.SkipWithError("the test client did not start");
    return;
  }
  // The client's window takes the focus when it maps; give the window manager its moment.
  qvbench::Sleep(0.5);
  double ours = 0, theirs = 0;
  QString oursTyped, theirsTyped;
  for (auto _ : ioState) {
    AInsertText insert;
    CFCS cfText(CFStringCreateWithQString(text));
    insert.SetText(cfText.Get());
    insert.SetPaste(false);
    double start = qvbench::Now();
    new HExecuteActionListManager(insert, NULL);
    RunLoopUntil([] { return !HExecuteActionListManager::IsAnyExecuting(); }, 60000);
    ours = qvbench::Now() - start;
    RunLoopUntil([&] { return TypedText(log, "Typed").size() >= text.size(); }, 3000);
    oursTyped = TypedText(log, "Typed");

    start = qvbench::Now();
    QProcess xdotool;
    xdotool.start("xdotool", {"type", "--delay", "20", text});
    if (!xdotool.waitForStarted(3000) || !xdotool.waitForFinished(60000)) {
      ioState.SkipWithError("xdotool is not installed (scripts/install-deps installs it)");
      break;
    }
    theirs = qvbench::Now() - start;
    RunLoopUntil([&] { return TypedText(log, "Typed").size() >= 2 * text.size(); }, 3000);
    theirsTyped = TypedText(log, "Typed").mid(oursTyped.size());
  }
  qvbench::Stop(client.pid);
  const bool oursWhole = oursTyped == text, theirsWhole = theirsTyped == text;
  const double ratio = theirs > 0 ? ours / theirs : 0;
  ioState.counters["ours_s"] = ours;
  ioState.counters["xdotool_s"] = theirs;
  ioState.counters["ours_over_xdotool"] = ratio;
  std::printf("typing %d characters at 0.01 s: ours %.2f s%s, xdotool %.2f s%s: ours/xdotool %.3f, %s\n",
              kTypedCharacters, ours, oursWhole ? "" : " (CHARACTERS LOST)", theirs,
              theirsWhole ? "" : " (characters lost)", ratio, ratio <= 1.05 ? "within 1.05" : "ABOVE 1.05");
  if (!oursWhole) ioState.SkipWithError("characters typed by the engine were lost");
}
BENCHMARK(BM_Type1000CharactersOursAgainstXdotool)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  PrivateHome home;
  gHome = &home;
  return qvbench::RunDesktopBenchmarks(argc, argv, "actions_bench");
}
