// The engine's clipboard on a real X server: from another client's SetSelectionOwner to the
// engine's current clipboard holding the new text (against the server's round trip), the capture
// of a 20 MB image with the memory it takes, and how often a watcher wakes while the clipboard
// rests (the target: never).
#include <benchmark/benchmark.h>
#include <poll.h>
#include <sys/resource.h>
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QRandomGenerator>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "CFMethods/CFContainer.h"
#include "CoreFoundation/CFQt.h"
#include "XCAF/XClipboardDataSet.h"
#include "XCAF/XClipboardHistory.h"
#include "desktop/x11/X11Clipboard.h"
#include "support/XServerFloor.h"

namespace {

using qvbench::Clock;

// Another client that copies text: it takes the clipboard and answers TARGETS and UTF8_STRING
// from a thread of its own, as another program would while the engine waits for it.
class CopyingClient : public qvbench::XServerClient {
 public:
  CopyingClient() {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(mConnection)).data;
    mWindow = xcb_generate_id(mConnection);
    xcb_create_window(mConnection, XCB_COPY_FROM_PARENT, mWindow, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    mClipboard = Atom("CLIPBOARD");
    mTargets = Atom("TARGETS");
    mUTF8 = Atom("UTF8_STRING");
    mServer = std::thread([this] {
      while (!mStop) {
        pollfd descriptor{xcb_get_file_descriptor(mConnection), POLLIN, 0};
        ::poll(&descriptor, 1, 20);
        Serve();
      }
    });
  }
  ~CopyingClient() {
    mStop = true;
    mServer.join();
  }
  void Copy(const std::string& inText) {
    {
      std::lock_guard<std::mutex> lock(mMutex);
      mText = inText;
    }
    xcb_set_selection_owner(mConnection, mWindow, mClipboard, XCB_CURRENT_TIME);
    xcb_flush(mConnection);
  }

 private:
  // Answers what the engine asks.
  void Serve() {
    std::lock_guard<std::mutex> lock(mMutex);
    while (xcb_generic_event_t* event = xcb_poll_for_event(mConnection)) {
      if ((event->response_type & 0x7F) == XCB_SELECTION_REQUEST) {
        const auto* request = reinterpret_cast<const xcb_selection_request_event_t*>(event);
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request->time;
        notify.requestor = request->requestor;
        notify.selection = request->selection;
        notify.target = request->target;
        notify.property = request->property;
        if (request->target == mTargets) {
          const xcb_atom_t atoms[] = {mTargets, mUTF8};
          xcb_change_property(mConnection, XCB_PROP_MODE_REPLACE, request->requestor, request->property, XCB_ATOM_ATOM,
                              32, 2, atoms);
        } else if (request->target == mUTF8) {
          xcb_change_property(mConnection, XCB_PROP_MODE_REPLACE, request->requestor, request->property, mUTF8, 8,
                              uint32_t(mText.size()), mText.data());
        } else {
          notify.property = XCB_NONE;
        }
        xcb_send_event(mConnection, 0, request->requestor, 0, reinterpret_cast<const char*>(&notify));
        xcb_flush(mConnection);
      }
      free(event);
    }
  }

  xcb_atom_t Atom(const char* inName) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(mConnection, xcb_intern_atom(mConnection, 0, uint16_t(strlen(inName)), inName), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
    free(reply);
    return atom;
  }

  xcb_window_t mWindow = XCB_NONE;
  xcb_atom_t mClipboard = XCB_NONE, mTargets = XCB_NONE, mUTF8 = XCB_NONE;
  std::string mText;
  std::mutex mMutex;
  std::atomic<bool> mStop{false};
  std::thread mServer;
};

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
  // A clipboard manager beside it is not measured: the project runs no other clipboard program.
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
