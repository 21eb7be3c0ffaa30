#include "desktop/ActivationWaiter.h"

#include <cstdio>

#include "desktop/SafeCall.h"

namespace qvdesktop {

ActivationWaiter::ActivationWaiter(DeferredCalls& inCalls, std::function<WindowId()> inActiveWindow,
                                   std::function<std::string(WindowId)> inDescribe)
    : mCalls(inCalls), mActiveWindow(std::move(inActiveWindow)), mDescribe(std::move(inDescribe)) {}

void ActivationWaiter::Wait(std::function<bool(WindowId)> inSatisfied, double inTimeout, Completion inDone,
                            std::string inWhat) {
  mPending.push_back({std::move(inSatisfied), std::move(inDone), std::move(inWhat), {}});
  auto it = std::prev(mPending.end());
  it->timeout = mCalls.CallAfter(std::max(0.0, inTimeout), [this, it] {
    WindowId active = mActiveWindow();
    qCWarning(lcDesktop, "the window manager did not confirm %s within the time-out; active is 0x%x %s",
              it->what.c_str(), active, mDescribe(active).c_str());
    Finish(it, false);
  });
  if (it->satisfied(mActiveWindow()) && !mRecheck.IsActive())
    mRecheck = mCalls.CallAfter(0, [this] {
      mRecheck = {};
      ActiveWindowChanged();
    });
}

void ActivationWaiter::WaitForWindow(WindowId inWindow, bool inRequested, double inTimeout, Completion inDone) {
  if (!inRequested) {
    Wait([](WindowId) { return false; }, 0, std::move(inDone), "the activation of an unknown window");
    return;
  }
  char what[64];
  std::snprintf(what, sizeof what, "the activation of 0x%x", inWindow);
  Wait([inWindow](WindowId active) { return active == inWindow; }, inTimeout, std::move(inDone), what);
}

void ActivationWaiter::ActiveWindowChanged() {
  WindowId active = mActiveWindow();
  for (auto it = mPending.begin(); it != mPending.end();) {
    auto next = std::next(it);
    if (it->satisfied(active)) Finish(it, true);
    it = next;
  }
}

void ActivationWaiter::Finish(std::list<Pending>::iterator inPending, bool inConfirmed) {
  Completion done = std::move(inPending->done);
  // Cancelling a time-out from inside its own call is allowed; the entry goes either way.
  mPending.erase(inPending);
  if (done) SafeCall("activation completion", [&] { done(inConfirmed); });
}

}  // namespace qvdesktop
