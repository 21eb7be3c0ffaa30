#include "desktop/x11/QtDeferredCalls.h"

#include <QTimer>
#include <cmath>

#include "desktop/SafeCall.h"

namespace qvdesktop::x11 {

QtDeferredCalls::QtDeferredCalls() = default;

QtDeferredCalls::~QtDeferredCalls() {
  for (auto& [id, timer] : mTimers) delete timer;
}

void QtDeferredCalls::Drop(uint64_t inId) {
  auto found = mTimers.find(inId);
  if (found == mTimers.end()) return;
  found->second->stop();
  found->second->deleteLater();  // it may be the timer that is firing now
  mTimers.erase(found);
}

Subscription QtDeferredCalls::CallAfter(double inDelay, std::function<void()> inCall) {
  uint64_t id = ++mLastId;
  auto* timer = new QTimer;
  timer->setSingleShot(true);
  timer->setTimerType(Qt::PreciseTimer);
  QObject::connect(timer, &QTimer::timeout, this, [this, id, call = std::move(inCall)] {
    auto keep = call;
    Drop(id);
    SafeCall("deferred call", keep);
  });
  mTimers.emplace(id, timer);
  timer->start(static_cast<int>(std::lround(std::max(0.0, inDelay) * 1000.0)));
  std::weak_ptr<bool> alive = mAlive;
  return Subscription([this, id, alive] {
    if (alive.lock()) Drop(id);
  });
}

}  // namespace qvdesktop::x11
