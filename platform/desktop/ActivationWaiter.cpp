#include "ActivationWaiter.h"

#include <QMetaObject>
#include <QTimer>
#include <cmath>

#include "SafeCall.h"

namespace qvdesktop::x11 {

ActivationWaiter::ActivationWaiter(EwmhWindowCache& inWindows) : mWindows(inWindows) {
  mSubscription = mWindows.Observe([this](const WindowEvent& inEvent) {
    if (inEvent.kind == WindowEvent::Kind::ActiveChanged) CheckAll();
  });
}

ActivationWaiter::~ActivationWaiter() = default;

void ActivationWaiter::Wait(std::function<bool(WindowId)> inSatisfied, double inTimeout, Completion inDone,
                            std::string inWhat) {
  mPending.push_back({std::move(inSatisfied), std::move(inDone), std::move(inWhat), std::make_unique<QTimer>()});
  auto it = std::prev(mPending.end());
  QTimer* timer = it->timer.get();
  timer->setSingleShot(true);
  timer->setTimerType(Qt::PreciseTimer);
  QObject::connect(timer, &QTimer::timeout, this, [this, it] {
    WindowId active = mWindows.ActiveWindow();
    std::optional<WindowInfo> info = mWindows.Window(active);
    qCWarning(lcDesktop, "the window manager did not confirm %s within the time-out; active is 0x%x \"%s\"",
              it->what.c_str(), active, info ? info->title.c_str() : "");
    Finish(it, false);
  });
  timer->start(static_cast<int>(std::lround(std::max(0.0, inTimeout) * 1000.0)));
  if (it->satisfied(mWindows.ActiveWindow()))
    QMetaObject::invokeMethod(this, [this] { CheckAll(); }, Qt::QueuedConnection);
}

void ActivationWaiter::CheckAll() {
  WindowId active = mWindows.ActiveWindow();
  for (auto it = mPending.begin(); it != mPending.end();) {
    auto next = std::next(it);
    if (it->satisfied(active)) Finish(it, true);
    it = next;
  }
}

void ActivationWaiter::Finish(std::list<Pending>::iterator inPending, bool inConfirmed) {
  Completion done = std::move(inPending->done);
  // The timer may be the one firing now; it goes once the event loop is back.
  inPending->timer->stop();
  inPending->timer.release()->deleteLater();
  mPending.erase(inPending);
  if (done) SafeCall("activation completion", [&] { done(inConfirmed); });
}

}  // namespace qvdesktop::x11
