#include "SystemServices/TerminationSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>

#include "CoreFoundation/CallBarrier.h"

namespace qvservices {

namespace {

int gPipe[2] = {-1, -1};

void WriteSignal(int inSignal) {
  const int savedErrno = errno;
  const unsigned char number = static_cast<unsigned char>(inSignal);
  // A full pipe already holds signals enough to act on.
  [[maybe_unused]] const ssize_t written = write(gPipe[1], &number, 1);
  errno = savedErrno;
}

}  // namespace

void WatchTerminationSignals(std::function<void(int)> inReceiver) {
  if (gPipe[0] >= 0) return;
  if (pipe2(gPipe, O_NONBLOCK | O_CLOEXEC) != 0) return;
  auto* notifier = new QSocketNotifier(gPipe[0], QSocketNotifier::Read);
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [receiver = std::move(inReceiver)] {
    unsigned char numbers[32];
    ssize_t count;
    while ((count = read(gPipe[0], numbers, sizeof numbers)) > 0)
      for (ssize_t i = 0; i < count; ++i) qvcf::SafeCall("TerminationSignals", [&] { receiver(numbers[i]); });
  });
  struct sigaction action = {};
  action.sa_handler = WriteSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

}  // namespace qvservices
