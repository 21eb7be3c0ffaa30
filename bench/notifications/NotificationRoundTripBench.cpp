// How long a distributed notification takes from this program to another and back (the other
// program answers each one with a notification of its own), beside a Ping round trip to the bus
// daemon, the floor of any exchange on the bus. A notification round trip crosses the bus four
// times (there and back, twice), a ping twice. The program runs itself as the other one.
//
//   notification_bench                        the benchmark
//   notification_bench --echo <ping> <pong>   the other program
#include <benchmark/benchmark.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QEventLoop>
#include <QProcess>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "CoreFoundation/CFQt.h"
#include "XCAF/XNotificationCenter.h"

namespace {

QDBusMessage PingToBus() {
  return QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.Peer",
                                        "Ping");
}

class Echo : public XNotificationCenter {
 public:
  Echo(CFStringRef ping, CFStringRef pong) : mPong(CFStringCreateCopy(nullptr, pong)) { AddObserver(ping); }
  void HandleNotification(CFStringRef, CFDictionaryRef userInfo) override {
    PostNotification(mPong.Get(), userInfo, true);
  }

 private:
  CFCS mPong;
};

int RunEcho(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  signal(SIGALRM, [](int) { _exit(3); });
  alarm(600);
  CFCS ping(CFStringCreateWithCString(nullptr, argv[2], kCFStringEncodingUTF8));
  CFCS pong(CFStringCreateWithCString(nullptr, argv[3], kCFStringEncodingUTF8));
  Echo echo(ping.Get(), pong.Get());
  QDBusConnection::sessionBus().call(PingToBus(), QDBus::Block);  // the subscription is in place
  std::printf("ready\n");
  std::fflush(stdout);
  // Ends when the benchmark closes the pipe.
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, [&] {
    char buffer[64];
    if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0) app.quit();
  });
  return app.exec();
}

class Pong : public XNotificationCenter {
 public:
  explicit Pong(CFStringRef name) { AddObserver(name); }
  void HandleNotification(CFStringRef, CFDictionaryRef) override {
    ++mCount;
    if (mWaiting) mWaiting->quit();
  }
  int mCount = 0;
  QEventLoop* mWaiting = nullptr;
};

struct Peer {
  QProcess process;
  CFCS ping, pong;
  std::unique_ptr<Pong> observer;
};

Peer* gPeer = nullptr;
std::vector<double> gRoundTrips, gPings;

double Median(std::vector<double> samples) {
  if (samples.empty()) return 0;
  std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
  return samples[samples.size() / 2];
}

// Runs the main loop until the other program's answer is in (at most 5 seconds).
bool RoundTrip() {
  const int before = gPeer->observer->mCount;
  QEventLoop waiting;
  QTimer::singleShot(5000, &waiting, &QEventLoop::quit);
  gPeer->observer->mWaiting = &waiting;
  XNotificationCenter::PostNotification(gPeer->ping.Get(), nullptr, true);
  waiting.exec();
  gPeer->observer->mWaiting = nullptr;
  return gPeer->observer->mCount != before;
}

void BM_NotificationRoundTrip(benchmark::State& state) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!RoundTrip()) {
      state.SkipWithError("no answer from the other program");
      break;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    gRoundTrips.push_back(seconds);
  }
}
BENCHMARK(BM_NotificationRoundTrip)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_BusPingRoundTrip(benchmark::State& state) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  const QDBusMessage ping = PingToBus();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const QDBusMessage reply = bus.call(ping, QDBus::Block, 5000);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (reply.type() != QDBusMessage::ReplyMessage) {
      state.SkipWithError("the bus daemon did not answer the ping");
      break;
    }
    state.SetIterationTime(seconds);
    gPings.push_back(seconds);
  }
}
BENCHMARK(BM_BusPingRoundTrip)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--echo") == 0) return RunEcho(argc, argv);

  int appArgc = 1;
  QCoreApplication app(appArgc, argv);
  if (!QDBusConnection::sessionBus().isConnected()) {
    std::fprintf(stderr, "notification_bench needs a session bus (run it under dbus-run-session)\n");
    return 1;
  }
  Peer peer;
  gPeer = &peer;
  const QString suffix = QString::number(getpid());
  peer.ping = CFCS(CFStringCreateWithQString("QVBenchPing_" + suffix));
  peer.pong = CFCS(CFStringCreateWithQString("QVBenchPong_" + suffix));
  peer.observer = std::make_unique<Pong>(peer.pong.Get());
  QDBusConnection::sessionBus().call(PingToBus(), QDBus::Block);
  peer.process.start(QCoreApplication::applicationFilePath(),
                     {"--echo", QStringFromCFString(peer.ping.Get()), QStringFromCFString(peer.pong.Get())});
  if (!peer.process.waitForStarted(5000) || !peer.process.waitForReadyRead(5000) ||
      !peer.process.readLine().startsWith("ready")) {
    std::fprintf(stderr, "the other program did not start\n");
    return 1;
  }
  // The first exchange also asks the bus who the other program runs as; later ones do not.
  if (!RoundTrip()) return 1;

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  const double roundTrip = Median(gRoundTrips) * 1e6, ping = Median(gPings) * 1e6;
  std::printf("median notification round trip %.1f us, median bus ping %.1f us, ratio %.2f (%zu and %zu samples)\n",
              roundTrip, ping, ping > 0 ? roundTrip / ping : 0.0, gRoundTrips.size(), gPings.size());
  peer.observer.reset();
  peer.process.closeWriteChannel();
  if (!peer.process.waitForFinished(5000)) peer.process.kill();
  return 0;
}
