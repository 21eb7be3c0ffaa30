#include "desktop/DesktopApplications.h"

namespace qvdesktop {

DesktopApplications::DesktopApplications(DeferredCalls& inCalls)
    : mWaiter(
          inCalls, [this] { return mWindows ? mWindows->ActiveWindow() : kNoWindow; },
          [this](WindowId id) {
            auto info = mWindows ? mWindows->Window(id) : std::nullopt;
            return info ? "\"" + info->title + "\"" : std::string();
          }) {}

DesktopApplications::~DesktopApplications() { Stop(); }

TrackedApplicationList& DesktopApplications::Start(WindowList& inWindows, TrackedApplicationList::Parts inParts) {
  mWindows = &inWindows;
  mList = std::make_unique<TrackedApplicationList>(inWindows, mWaiter, std::move(inParts));
  mList->Start();
  // After the application list, so that a confirmed activation finds the front application
  // already changed.
  mActiveSubscription = inWindows.Observe([this](const WindowEvent& inEvent) {
    if (inEvent.kind == WindowEvent::Kind::ActiveChanged) mWaiter.ActiveWindowChanged();
  });
  return *mList;
}

void DesktopApplications::Stop() {
  mActiveSubscription.Cancel();
  mList.reset();
}

}  // namespace qvdesktop
