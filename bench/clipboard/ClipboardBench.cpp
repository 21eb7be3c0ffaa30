// The engine's clipboard on a real X server: from another client's SetSelectionOwner to the
// engine's current clipboard holding the new text (against the server's round trip), the capture
// of a 20 MB image with the memory it takes, how often a watcher wakes while the clipboard
// rests (the target: never), and the same copies taken by the engine and by CopyQ (the target:
// the engine no slower, engine_over_copyq at most 1).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QRandomGenerator>
#include <QTimer>
#include <cstdio>
#include <fstream>
#include <algorithm>
#include <memory>
#include <string>

#include "CFMethods/CFContainer.h"
#include "CoreFoundation/CFQt.h"
#include "XCAF/XClipboardDataSet.h"
#include "XCAF/XClipboardHistory.h"
#include "XCAF/XNotificationCenter.h"
#include "desktop/x11/X11Clipboard.h"
#include "clipboard/CopyQPeer.h"
#include "clipboard/CopyingClient.h"
#include "support/XServerFloor.h"

namespace {

using qvbench::Clock;

using qvbench::CopyingClient;

std::string CurrentText() {
  XClipboardDataSet* current = XClipboardHistory::Get(0);
  CFCS text(current ? current->CopyText() : NULL);
  return text.IsNull() ? std::string() : QStringFromCFString(text.Get()).toStdString();
}

void BM_OtherClientsCopyToCurrentClipboard(benchmark::State& ioState) {
  CopyingClient client;
  const double floor = client.MedianRoundTrip();
  std::vector<double> samples;
  int n = 0;
  for (auto _ : ioState) {
    const std::string text = "copy " + std::to_string(++n);
    const UInt64 before = XClipboardHistory::GetChangeCount();
    const Clock::time_point start = Clock::now();
    client.Copy(text);
    const Clock::time_point deadline = start + std::chrono::seconds(2);
    bool done = false;
    while (!done && Clock::now() < deadline) {
      QCoreApplication::processEvents(QEventLoop::AllEvents);
      // The engine reads only once it has seen the change, as its own readers do.
      done = XClipboardHistory::GetChangeCount() > before && CurrentText() == text;
    }
    if (!done) {
      ioState.SkipWithError("the change never reached the current clipboard");
      break;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    samples.push_back(seconds);
    ioState.SetIterationTime(seconds);
  }
  qvbench::ReportAgainstFloor(ioState, samples, floor);
  // Beside a clipboard manager: BM_CopyTakenByEngineThenCopyQ.
}
BENCHMARK(BM_OtherClientsCopyToCurrentClipboard)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);

long PeakResidentKiB() {
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void BM_Capture20MBImage(benchmark::State& ioState) {
  QByteArray image(20 * 1024 * 1024, '\0');
  QRandomGenerator random(11);
  random.fillRange(reinterpret_cast<quint32*>(image.data()), image.size() / 4);
  QProcess owner;
  owner.start("xclip", {"-quiet", "-selection", "clipboard", "-t", "image/png", "-i"});
  if (!owner.waitForStarted(5000)) {
    ioState.SkipWithError("xclip is not installed");
    return;
  }
  owner.write(image);
  owner.closeWriteChannel();
  owner.waitForBytesWritten(10000);
  const long peakBefore = PeakResidentKiB();
  double seconds = 0;
  size_t captured = 0;
  for (auto _ : ioState) {
    // Until xclip's copy, not the previous owner's going, is the clipboard the engine sees.
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
    auto offersImage = [] {
      const std::vector<std::string> targets = qvdesktop::CurrentClipboard()->Targets();
      return std::find(targets.begin(), targets.end(), "image/png") != targets.end();
    };
    while (!offersImage() && Clock::now() < deadline) QCoreApplication::processEvents(QEventLoop::AllEvents);
    const Clock::time_point start = Clock::now();
    XClipboardDataSet* current = XClipboardHistory::Get(0);
    seconds = std::chrono::duration<double>(Clock::now() - start).count();
    CFDataRef png = NULL;
    if (current && current->GetFlavor(kUTTypePNG, &png)) captured = size_t(CFDataGetLength(png));
    ioState.SetIterationTime(seconds);
  }
  owner.kill();
  owner.waitForFinished(5000);
  if (captured != size_t(image.size())) {
    std::fprintf(stderr, "captured %zu of %lld bytes in %.3f s\n", captured, static_cast<long long>(image.size()), seconds);
    ioState.SkipWithError("the image was not captured whole");
  }
  ioState.counters["capture_ms"] = seconds * 1e3;
  ioState.counters["captured_MB"] = double(captured) / (1024 * 1024);
  ioState.counters["peak_rss_growth_MB"] = double(PeakResidentKiB() - peakBefore) / 1024;
}
BENCHMARK(BM_Capture20MBImage)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

long MainThreadWaits() {
  std::ifstream status("/proc/thread-self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stol(line.substr(line.find(':') + 1));
  return 0;
}

// Nothing polls: while the clipboard rests the watcher gives the main thread no reason to wake.
void BM_IdleWakeUpsPerSecond(benchmark::State& ioState) {
  const double idleSeconds = 5.0;
  long waits = 0;
  for (auto _ : ioState) {
    QEventLoop loop;
    QTimer::singleShot(int(idleSeconds * 1000), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    const long before = MainThreadWaits();
    loop.exec();
    waits = MainThreadWaits() - before;
  }
  // One wake-up is the benchmark's own: the timer that ends the idle period.
  ioState.counters["wakeups_per_s"] = std::max(0L, waits - 1) / idleSeconds;
}
BENCHMARK(BM_IdleWakeUpsPerSecond)->Iterations(1)->Unit(benchmark::kSecond);

// The engine beside CopyQ: the same client copies the same texts, one change at a time, first
// with the engine reading (CopyQ not yet started), then with CopyQ reading (the engine's watcher
// stopped). Both are timed the same way, by the owner at the X server: from its SetSelectionOwner
// until the reader deleted the property the text was put in, i.e. has read it. No probe polls
// either program and the benchmark waits in its event loop as both programs wait in theirs, so
// neither is favoured by when it is looked at; a probe through "copyq read" would cost a process
// start per look. The engine's reader is the one its readers are: on ZX_ClipboardHistoryChanged
// it asks for the current clipboard. After CopyQ's changes its own history must hold the last text.
constexpr int kChangesPerProgram = 100;
const std::string kCopyPrefix = "copy ";

struct ChangeTimes {
  std::vector<double> taken;        // seconds from the copy until the text was taken
  std::vector<double> lastRequest;  // seconds from the copy until the reader's last request of it
  int requests = 0;                 // every request of every change
  int missed = 0;                   // changes the reader did not take within the bound
};

// The texts: inPrefix and the change's number.
ChangeTimes TimeChanges(CopyingClient& ioClient, const std::string& inPrefix, int inCount) {
  ChangeTimes times;
  for (int i = 0; i < inCount; ++i) {
    QEventLoop loop;
    ioClient.OnTaken([&loop] { QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection); });
    QTimer::singleShot(2000, &loop, &QEventLoop::quit);
    const qvbench::Clock::time_point start = ioClient.Copy(inPrefix + std::to_string(i));
    loop.exec();
    ioClient.OnTaken(nullptr);
    // Whatever else the reader asks of this change comes before the next one: until it has asked
    // nothing for 100 ms, at most a second, in the event loop still.
    const qvbench::Clock::time_point limit = qvbench::Clock::now() + std::chrono::seconds(1);
    while (qvbench::Clock::now() - ioClient.LastRequest() < std::chrono::milliseconds(100) &&
           qvbench::Clock::now() < limit) {
      QEventLoop pause;
      QTimer::singleShot(10, Qt::PreciseTimer, &pause, &QEventLoop::quit);
      pause.exec();
    }
    times.requests += ioClient.RequestsSinceCopy();
    if (const std::optional<qvbench::Clock::time_point> taken = ioClient.Taken()) {
      times.taken.push_back(std::chrono::duration<double>(*taken - start).count());
      times.lastRequest.push_back(std::chrono::duration<double>(ioClient.LastRequest() - start).count());
    } else {
      ++times.missed;
    }
  }
  return times;
}

// Until a copy is taken: CopyQ answers its command line before it follows the clipboard.
bool WaitUntilReading(CopyingClient& ioClient, double inTimeout) {
  const qvbench::Clock::time_point deadline =
      qvbench::Clock::now() + std::chrono::duration_cast<qvbench::Clock::duration>(std::chrono::duration<double>(inTimeout));
  for (int i = 0; qvbench::Clock::now() < deadline; ++i)
    if (!TimeChanges(ioClient, "warm-up " + std::to_string(i) + " ", 1).taken.empty()) return true;
  return false;
}

void Report(benchmark::State& ioState, const std::string& inName, const ChangeTimes& inTimes) {
  ioState.counters[inName + "_median_us"] = qvbench::Median(inTimes.taken) * 1e6;
  ioState.counters[inName + "_last_request_median_us"] = qvbench::Median(inTimes.lastRequest) * 1e6;
  const size_t changes = inTimes.taken.size() + size_t(inTimes.missed);
  ioState.counters[inName + "_requests_per_change"] = changes ? double(inTimes.requests) / double(changes) : 0;
  ioState.counters[inName + "_missed"] = inTimes.missed;
}

void BM_CopyTakenByEngineThenCopyQ(benchmark::State& ioState) {
  if (!qvbench::CopyQPeer::Installed()) {
    ioState.SkipWithError("copyq is not installed (scripts/install-deps installs it)");
    return;
  }
  CopyingClient client;
  const double floor = client.MedianRoundTrip();
  for (auto _ : ioState) {
    const qvbench::Clock::time_point begin = qvbench::Clock::now();
    // The engine.
    QObject reader;
    AddNSNotificationObserver(
        &reader, [](CFStringRef, CFDictionaryRef) { XClipboardHistory::Get(0); }, CFSTR("ZX_ClipboardHistoryChanged"));
    XClipboardHistory::StartWatching();
    TimeChanges(client, "warm-up ", 3);
    const ChangeTimes engine = TimeChanges(client, kCopyPrefix, kChangesPerProgram);
    RemoveNSNotificationObserver(&reader);
    XClipboardHistory::StopWatching();

    // CopyQ, with nothing of the engine reading.
    qvbench::CopyQPeer copyq;
    if (!copyq.Start(20000) || !WaitUntilReading(client, 20)) {
      XClipboardHistory::StartWatching();
      ioState.SkipWithError("CopyQ did not start or never took a copy");
      break;
    }
    const ChangeTimes peer = TimeChanges(client, kCopyPrefix, kChangesPerProgram);
    const std::optional<QString> newest = copyq.ReadItem(0);
    XClipboardHistory::StartWatching();

    Report(ioState, "engine", engine);
    Report(ioState, "copyq", peer);
    const double engineMedian = qvbench::Median(engine.taken), copyqMedian = qvbench::Median(peer.taken);
    ioState.counters["engine_over_copyq"] = copyqMedian > 0 ? engineMedian / copyqMedian : 0;
    ioState.counters["round_trip_us"] = floor * 1e6;
    ioState.SetIterationTime(std::chrono::duration<double>(qvbench::Clock::now() - begin).count());
    // A median over the changes a reader took would flatter one that let some pass.
    if (engine.missed || peer.missed) {
      ioState.SkipWithError("a program did not take every copy within 2 s");
    } else if (newest != QString::fromStdString(kCopyPrefix + std::to_string(kChangesPerProgram - 1))) {
      std::fprintf(stderr, "CopyQ's newest item: \"%s\"\n", newest ? qPrintable(*newest) : "(no answer)");
      ioState.SkipWithError("CopyQ's history does not end with the last copy");
    }
  }
}
BENCHMARK(BM_CopyTakenByEngineThenCopyQ)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  std::string error;
  std::unique_ptr<qvdesktop::x11::X11Clipboard> clipboard = qvdesktop::x11::X11Clipboard::Connect("", error);
  if (!clipboard) {
    std::fprintf(stderr, "clipboard_bench needs an X display (run it through scripts/with-desktop): %s\n", error.c_str());
    return 1;
  }
  qvdesktop::SetCurrentClipboard(std::move(clipboard));
  XClipboardHistory::StartWatching();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  XClipboardHistory::StopWatching();
  qvdesktop::SetCurrentClipboard(nullptr);
  return 0;
}
