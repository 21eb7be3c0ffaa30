#include "desktop/sim/RunLoopDeferredCalls.h"

#include "desktop/SafeCall.h"

namespace qvdesktop::sim {

RunLoopDeferredCalls::~RunLoopDeferredCalls() = default;

Subscription RunLoopDeferredCalls::CallAfter(double inDelay, std::function<void()> inCall) {
  uint64_t id = ++mLastId;
  auto timer = std::make_unique<qvcf::RunLoopTimer>([this, id, call = std::move(inCall)] {
    auto keep = call;
    mTimers.erase(id);  // destroying the firing timer is allowed
    SafeCall("deferred call", keep);
  });
  timer->Schedule(inDelay, 0);
  mTimers.emplace(id, std::move(timer));
  std::weak_ptr<bool> alive = mAlive;
  return Subscription([this, id, alive] {
    if (alive.lock()) mTimers.erase(id);
  });
}

}  // namespace qvdesktop::sim
