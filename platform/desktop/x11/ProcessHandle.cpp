#include "desktop/x11/ProcessHandle.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <utility>

#include "desktop/ProcFs.h"
#include "desktop/SafeCall.h"

namespace qvdesktop::x11 {

std::optional<ProcessHandle> ProcessHandle::Open(ProcessIdentity inProcess) {
  if (!inProcess.IsValid()) return std::nullopt;
  int fd = static_cast<int>(::syscall(SYS_pidfd_open, inProcess.pid, 0));
  if (fd < 0) return std::nullopt;
  ProcessHandle handle(fd);
  // The pidfd pins whatever process has the pid now; only when that one started when ours did
  // is it ours.
  if (!IsSameProcessRunning(inProcess)) return std::nullopt;
  return handle;
}

ProcessHandle::ProcessHandle(ProcessHandle&& inOther) noexcept : mFd(std::exchange(inOther.mFd, -1)) {}

ProcessHandle& ProcessHandle::operator=(ProcessHandle&& inOther) noexcept {
  if (this != &inOther) {
    if (mFd >= 0) ::close(mFd);
    mFd = std::exchange(inOther.mFd, -1);
  }
  return *this;
}

ProcessHandle::~ProcessHandle() {
  if (mFd >= 0) ::close(mFd);
}

bool ProcessHandle::Signal(int inSignal) const {
  return ::syscall(SYS_pidfd_send_signal, mFd, inSignal, nullptr, 0) == 0;
}

std::unique_ptr<ProcessExitWatch> ProcessExitWatch::Start(ProcessIdentity inProcess, std::function<void()> inExited) {
  auto handle = ProcessHandle::Open(inProcess);
  if (!handle) return nullptr;
  return std::unique_ptr<ProcessExitWatch>(new ProcessExitWatch(std::move(*handle), std::move(inExited)));
}

ProcessExitWatch::ProcessExitWatch(ProcessHandle inHandle, std::function<void()> inExited)
    : mHandle(std::move(inHandle)), mExited(std::move(inExited)) {
  mNotifier = std::make_unique<QSocketNotifier>(mHandle.Descriptor(), QSocketNotifier::Read);
  QObject::connect(mNotifier.get(), &QSocketNotifier::activated, [this] {
    mNotifier->setEnabled(false);
    // The call may destroy this watch.
    auto exited = std::move(mExited);
    if (exited) SafeCall("process exit", exited);
  });
}

ProcessExitWatch::~ProcessExitWatch() = default;

}  // namespace qvdesktop::x11
