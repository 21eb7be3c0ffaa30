#include "desktop/sim/SimContext.h"

#include "CoreFoundation/RunLoop.h"

namespace qvdesktop::sim {

void SimContext::Later(std::function<void()> inTask, double inDelay) {
  uint64_t id = ++mLastTask;
  mTasks.emplace(id, mCalls.CallAfter(inDelay, [this, id, task = std::move(inTask)] {
    auto keep = task;
    mTasks.erase(id);
    if (mConnected) keep();
  }));
}

void SimContext::Record(SimLogEntry inEntry) {
  inEntry.time = Now();
  mLog.Add(std::move(inEntry));
}

double SimContext::Now() const { return qvcf::RunLoopNow(); }

}  // namespace qvdesktop::sim
