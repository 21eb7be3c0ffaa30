#include "desktop/TrackedApplicationList.h"

#include <cstdio>

namespace qvdesktop {

namespace {

// The window to bring forward: the front-most one that is not minimised, else the front-most.
WindowId MainWindow(const RunningApplication& inApp, const WindowList& inWindows) {
  for (WindowId id : inApp.windows)
    if (auto info = inWindows.Window(id); info && !info->state.minimized) return id;
  return inApp.windows.empty() ? kNoWindow : inApp.windows.front();
}

}  // namespace

TrackedApplicationList::TrackedApplicationList(WindowList& inWindows, ActivationWaiter& inWaiter, Parts inParts)
    : mWindows(inWindows), mWaiter(inWaiter), mParts(std::move(inParts)),
      mTracker(mParts.self, mParts.facts, mParts.terminate) {}

void TrackedApplicationList::Start() {
  mWindowSubscription = mWindows.Observe([this](const WindowEvent&) { Update(); });
  Update();
}

void TrackedApplicationList::Update() { mTracker.Update(mWindows.Windows(), mWindows.ActiveWindow(), mParts.now()); }

// Once the desktop is lost nothing is listed any more.
std::vector<RunningApplication> TrackedApplicationList::Applications() const {
  return mParts.usable() ? mTracker.Applications() : std::vector<RunningApplication>{};
}

std::optional<RunningApplication> TrackedApplicationList::Application(ProcessIdentity inProcess) const {
  return mParts.usable() ? mTracker.Application(inProcess) : std::nullopt;
}

ProcessIdentity TrackedApplicationList::FrontApplication() const {
  return mParts.usable() ? mTracker.Front() : ProcessIdentity{};
}

void TrackedApplicationList::Activate(ProcessIdentity inProcess, bool inFrontWindowOnly, double inTimeout,
                                      Completion inDone) {
  auto app = Application(inProcess);
  WindowId target = app ? MainWindow(*app, mWindows) : kNoWindow;
  if (target != kNoWindow && !inFrontWindowOnly) {
    for (auto it = app->windows.rbegin(); it != app->windows.rend(); ++it) {
      auto info = mWindows.Window(*it);
      if (*it != target && info && !info->state.minimized) mParts.actions.Raise(*it);
    }
  }
  if (target == kNoWindow || !mParts.requestActivation(target)) {
    mWaiter.Wait([](WindowId) { return false; }, 0, std::move(inDone),
                       "the activation of an application without windows");
    return;
  }
  char what[80];
  std::snprintf(what, sizeof what, "the activation of process %d", inProcess.pid);
  // Any window of the program counts: the window manager may focus its dialog instead.
  WindowList& windows = mWindows;
  mWaiter.Wait(
      [&windows, inProcess](WindowId active) {
        auto info = windows.Window(active);
        return info && info->process == inProcess;
      },
      inTimeout, std::move(inDone), what);
}

bool TrackedApplicationList::Hide(ProcessIdentity inProcess) {
  auto app = Application(inProcess);
  if (!app) return false;
  for (WindowId id : app->windows) mParts.actions.Iconify(id);
  return true;
}

bool TrackedApplicationList::Show(ProcessIdentity inProcess) {
  auto app = Application(inProcess);
  if (!app) return false;
  for (WindowId id : app->windows)
    if (auto info = mWindows.Window(id); info && info->state.minimized) mParts.actions.Restore(id);
  return true;
}

bool TrackedApplicationList::Quit(ProcessIdentity inProcess) {
  auto app = Application(inProcess);
  if (!app) return false;
  for (WindowId id : app->windows) mParts.actions.Close(id);
  return mTracker.BeginQuit(inProcess, mParts.now());
}

}  // namespace qvdesktop
