// Deferred calls on precise Qt timers, in real time.
#pragma once

#include <QObject>
#include <map>
#include <memory>

#include "desktop/DeferredCalls.h"

class QTimer;

namespace qvdesktop::x11 {

class QtDeferredCalls : public QObject, public DeferredCalls {
 public:
  QtDeferredCalls();
  ~QtDeferredCalls() override;
  Subscription CallAfter(double inDelay, std::function<void()> inCall) override;

 private:
  void Drop(uint64_t inId);

  uint64_t mLastId = 0;
  std::map<uint64_t, QTimer*> mTimers;
  std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

}  // namespace qvdesktop::x11
