// Deferred calls on run-loop timers: under a ManualRunLoopClock they fire only as the test
// advances virtual time, in due order.
#pragma once

#include <map>
#include <memory>

#include "desktop/DeferredCalls.h"
#include "CoreFoundation/RunLoop.h"

namespace qvdesktop::sim {

class RunLoopDeferredCalls : public DeferredCalls {
 public:
  ~RunLoopDeferredCalls() override;
  Subscription CallAfter(double inDelay, std::function<void()> inCall) override;

 private:
  uint64_t mLastId = 0;
  std::map<uint64_t, std::unique_ptr<qvcf::RunLoopTimer>> mTimers;
  std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

}  // namespace qvdesktop::sim
