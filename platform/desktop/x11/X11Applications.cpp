#include "X11Applications.h"

#include <QMetaObject>
#include <chrono>

#include "ProcFs.h"

namespace qvdesktop::x11 {

namespace {

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The window to bring forward: the front-most one that is not minimised, else the front-most.
WindowId MainWindow(const RunningApplication& inApp, const EwmhWindowCache& inWindows) {
  for (WindowId id : inApp.windows)
    if (auto info = inWindows.Window(id); info && !info->state.minimized) return id;
  return inApp.windows.empty() ? kNoWindow : inApp.windows.front();
}

}  // namespace

X11Applications::X11Applications(EwmhWindowCache& inWindows, X11WindowActions& inActions, ActivationWaiter& inWaiter,
                                 ProcessControl& inProcesses, ApplicationIndex& inIndex)
    : mWindows(inWindows),
      mActions(inActions),
      mWaiter(inWaiter),
      mProcesses(inProcesses),
      mIndex(inIndex),
      mTracker(
          inProcesses.Self(), [this](const WindowInfo& w) { return Facts(w); },
          [this](ProcessIdentity p) { mProcesses.Terminate(p); }) {
  mOwnSubscription = mTracker.Observe([this](const ApplicationEvent& inEvent) {
    if (inEvent.kind == ApplicationEvent::Kind::Quit) ForgetWatch(inEvent.application.process);
  });
  mWindowSubscription = mWindows.Observe([this](const WindowEvent&) { Update(); });
  Update();
}

X11Applications::~X11Applications() = default;

void X11Applications::Update() { mTracker.Update(mWindows.Windows(), mWindows.ActiveWindow(), Now()); }

ApplicationTracker::ProgramFacts X11Applications::Facts(const WindowInfo& inWindow) {
  ApplicationTracker::ProgramFacts facts;
  ProcessIdentity process = inWindow.process;
  facts.executable = ReadExecutable(process.pid);
  if (auto entry = mIndex.EntryForProgram(inWindow.className, inWindow.instanceName, facts.executable)) {
    facts.desktopEntryId = entry->id;
    facts.entryName = entry->name;
  }
  auto watch = ProcessExitWatch::Start(process, [this, process] { mTracker.ProcessExited(process); });
  if (watch) {
    facts.exitWatched = true;
    mExitWatches[process] = std::move(watch);
  }
  return facts;
}

void X11Applications::ForgetWatch(ProcessIdentity inProcess) {
  // Not from inside the watch's own call-back: dropped once the event loop is back.
  QMetaObject::invokeMethod(this, [this, inProcess] { mExitWatches.erase(inProcess); }, Qt::QueuedConnection);
}

void X11Applications::Activate(ProcessIdentity inProcess, bool inFrontWindowOnly, double inTimeout, Completion inDone) {
  auto app = mTracker.Application(inProcess);
  WindowId target = app ? MainWindow(*app, mWindows) : kNoWindow;
  if (target == kNoWindow) {
    mWaiter.Wait([](WindowId) { return false; }, 0, std::move(inDone), "the activation of an application without windows");
    return;
  }
  if (!inFrontWindowOnly) {
    for (auto it = app->windows.rbegin(); it != app->windows.rend(); ++it) {
      auto info = mWindows.Window(*it);
      if (*it != target && info && !info->state.minimized) mActions.Raise(*it);
    }
  }
  mActions.RequestActivation(target);
  char what[80];
  std::snprintf(what, sizeof what, "the activation of process %d", inProcess.pid);
  // Any window of the program counts: the window manager may focus its dialog instead.
  mWaiter.Wait([this, inProcess](WindowId active) { return mWindows.ProcessOf(active) == inProcess; }, inTimeout,
               std::move(inDone), what);
}

bool X11Applications::Hide(ProcessIdentity inProcess) {
  auto app = mTracker.Application(inProcess);
  if (!app) return false;
  for (WindowId id : app->windows) mActions.Iconify(id);
  return true;
}

bool X11Applications::Show(ProcessIdentity inProcess) {
  auto app = mTracker.Application(inProcess);
  if (!app) return false;
  for (WindowId id : app->windows)
    if (auto info = mWindows.Window(id); info && info->state.minimized) mActions.Restore(id);
  return true;
}

bool X11Applications::Quit(ProcessIdentity inProcess) {
  auto app = mTracker.Application(inProcess);
  if (!app) return false;
  for (WindowId id : app->windows) mActions.Close(id);
  return mTracker.BeginQuit(inProcess, Now());
}

}  // namespace qvdesktop::x11
