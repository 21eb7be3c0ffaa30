// What the parts of the simulated desktop share: the delay with which the simulated server and
// window manager act, the calls waiting for it, the log of everything asked of the desktop, and
// whether the desktop is still there.
#pragma once

#include <map>

#include "desktop/sim/RunLoopDeferredCalls.h"
#include "desktop/sim/SimLog.h"

namespace qvdesktop::sim {

class SimContext {
 public:
  // How long the simulated window manager and server take to act on a request or an input,
  // in run-loop seconds; nothing they do happens inside the call that asked.
  static constexpr double kDelay = 0.001;

  explicit SimContext(ProcessIdentity inSelf) : mSelf(inSelf) {}

  // Runs inTask kDelay from now (or inDelay), unless the desktop is gone by then.
  void Later(std::function<void()> inTask, double inDelay = kDelay);
  DeferredCalls& Calls() { return mCalls; }
  SimLog& Log() { return mLog; }
  // Logs a request with the time it was made.
  void Record(SimLogEntry inEntry);
  double Now() const;
  ProcessIdentity Self() const { return mSelf; }
  bool IsConnected() const { return mConnected; }
  void Disconnect() { mConnected = false; }

 private:
  ProcessIdentity mSelf;
  bool mConnected = true;
  RunLoopDeferredCalls mCalls;
  SimLog mLog;
  uint64_t mLastTask = 0;
  std::map<uint64_t, Subscription> mTasks;
};

}  // namespace qvdesktop::sim
