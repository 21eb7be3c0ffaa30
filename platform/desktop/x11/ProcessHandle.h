// A pidfd on one process: signals sent through it can only reach that process, even when its
// pid has been reused, and it becomes readable when the process ends.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "desktop/DesktopTypes.h"

class QSocketNotifier;

namespace qvdesktop::x11 {

class ProcessHandle {
 public:
  // nullopt when the process is gone (or is another process now) or cannot be opened.
  static std::optional<ProcessHandle> Open(ProcessIdentity inProcess);
  ProcessHandle(ProcessHandle&& inOther) noexcept;
  ProcessHandle& operator=(ProcessHandle&& inOther) noexcept;
  ~ProcessHandle();

  bool Signal(int inSignal) const;
  int Descriptor() const { return mFd; }

 private:
  explicit ProcessHandle(int inFd) : mFd(inFd) {}
  int mFd = -1;
};

// Calls back once, from the event loop, when the process ends.
class ProcessExitWatch {
 public:
  static std::unique_ptr<ProcessExitWatch> Start(ProcessIdentity inProcess, std::function<void()> inExited);
  ~ProcessExitWatch();

 private:
  ProcessExitWatch(ProcessHandle inHandle, std::function<void()> inExited);
  ProcessHandle mHandle;
  std::function<void()> mExited;
  std::unique_ptr<QSocketNotifier> mNotifier;
};

}  // namespace qvdesktop::x11
