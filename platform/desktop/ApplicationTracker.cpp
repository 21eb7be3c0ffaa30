#include "desktop/ApplicationTracker.h"

#include <algorithm>

namespace qvdesktop {

namespace {

bool CountsAsForeground(const WindowInfo& inWindow) {
  return (inWindow.type == WindowType::Normal || inWindow.type == WindowType::Dialog) &&
         !inWindow.state.skipTaskbar;
}

std::string BaseName(const std::string& inPath) {
  size_t slash = inPath.rfind('/');
  return slash == std::string::npos ? inPath : inPath.substr(slash + 1);
}

}  // namespace

ApplicationTracker::ApplicationTracker(ProcessIdentity inSelf, FactsProvider inFacts, Terminator inTerminate)
    : mSelf(inSelf), mFacts(std::move(inFacts)), mTerminate(std::move(inTerminate)) {}

std::vector<ApplicationTracker::App>::iterator ApplicationTracker::Find(ProcessIdentity inProcess) {
  return std::find_if(mApps.begin(), mApps.end(), [&](const App& a) { return a.info.process == inProcess; });
}

void ApplicationTracker::Update(const std::vector<WindowInfo>& inWindows, WindowId inActive, double inNow) {
  std::vector<ProcessIdentity> appearance;
  std::map<ProcessIdentity, std::vector<const WindowInfo*>> byProcess;
  for (const WindowInfo& window : inWindows) {
    if (!window.process.IsValid() || mExited.contains(window.process)) continue;
    auto& list = byProcess[window.process];
    if (list.empty()) appearance.push_back(window.process);
    list.push_back(&window);
  }
  std::erase_if(mExited, [&](ProcessIdentity p) {
    return std::none_of(inWindows.begin(), inWindows.end(), [&](const WindowInfo& w) { return w.process == p; });
  });

  std::vector<ApplicationEvent> events;
  for (ProcessIdentity process : appearance) {
    if (Find(process) != mApps.end()) continue;
    const WindowInfo& first = *byProcess[process].front();
    ProgramFacts facts = mFacts ? mFacts(first) : ProgramFacts{};
    App app;
    app.exitWatched = facts.exitWatched;
    RunningApplication& info = app.info;
    info.process = process;
    info.executable = facts.executable;
    info.desktopEntryId = facts.desktopEntryId;
    info.className = first.className;
    info.instanceName = first.instanceName;
    info.name = !facts.entryName.empty() ? facts.entryName
                : !first.className.empty() ? first.className
                : !facts.executable.empty() ? BaseName(facts.executable)
                                            : first.instanceName;
    mApps.push_back(std::move(app));
    events.push_back({ApplicationEvent::Kind::Launched, {}, {}});
    events.back().application.process = process;  // filled in below, once the windows are known
  }

  std::vector<App> quit;
  for (auto it = mApps.begin(); it != mApps.end();) {
    RunningApplication& info = it->info;
    auto found = byProcess.find(info.process);
    info.windows.clear();
    if (found == byProcess.end()) {
      info.hidden = false;
      if (!it->exitWatched) {
        quit.push_back(std::move(*it));
        it = mApps.erase(it);
        continue;
      }
    } else {
      bool allMinimised = true;
      bool foreground = false;
      for (const WindowInfo* window : found->second) {
        info.windows.push_back(window->id);
        allMinimised = allMinimised && window->state.minimized;
        foreground = foreground || CountsAsForeground(*window);
      }
      info.hidden = allMinimised;
      info.backgroundOnly = info.process == mSelf || !foreground;
    }
    ++it;
  }
  for (ApplicationEvent& event : events)
    if (auto app = Application(event.application.process)) event.application = *app;
  for (App& app : quit) events.push_back({ApplicationEvent::Kind::Quit, std::move(app.info), {}});

  ProcessIdentity front;
  if (inActive != kNoWindow) {
    for (const WindowInfo& window : inWindows)
      if (window.id == inActive && Find(window.process) != mApps.end()) front = window.process;
  }
  // No active window (window managers pass through none while focus moves, and clicking the
  // desktop leaves none) keeps the front application; only its quitting takes it away.
  if (!front.IsValid() && Find(mFront) != mApps.end()) front = mFront;
  if (front != mFront) {
    ProcessIdentity previous = mFront;
    mFront = front;
    ApplicationEvent event{ApplicationEvent::Kind::FrontChanged, {}, previous};
    if (auto it = Find(front); it != mApps.end()) {
      event.application = it->info;
      std::rotate(mApps.begin(), it, it + 1);
    }
    events.push_back(std::move(event));
  }

  TerminateQuitters(inNow);
  for (const ApplicationEvent& event : events) mObservers.Notify(event);
}

void ApplicationTracker::ProcessExited(ProcessIdentity inProcess) {
  mQuits.erase(inProcess);
  auto it = Find(inProcess);
  if (it == mApps.end()) return;
  mExited.insert(inProcess);
  ApplicationEvent event{ApplicationEvent::Kind::Quit, std::move(it->info), {}};
  mApps.erase(it);
  mObservers.Notify(event);
  if (mFront == inProcess) {
    mFront = {};
    mObservers.Notify(ApplicationEvent{ApplicationEvent::Kind::FrontChanged, {}, inProcess});
  }
}

bool ApplicationTracker::BeginQuit(ProcessIdentity inProcess, double inNow) {
  if (Find(inProcess) == mApps.end()) return false;
  mQuits[inProcess] = inNow;
  TerminateQuitters(inNow);
  return true;
}

void ApplicationTracker::TerminateQuitters(double inNow) {
  for (auto it = mQuits.begin(); it != mQuits.end();) {
    auto app = Find(it->first);
    bool gone = app == mApps.end() || app->info.windows.empty();
    bool patient = inNow - it->second <= kQuitPatience;
    if (gone || !patient) {
      ProcessIdentity process = it->first;
      it = mQuits.erase(it);
      if (gone && patient && app != mApps.end() && mTerminate) mTerminate(process);
      continue;
    }
    ++it;
  }
}

std::vector<RunningApplication> ApplicationTracker::Applications() const {
  std::vector<RunningApplication> out;
  out.reserve(mApps.size());
  for (const App& app : mApps)
    if (!app.info.backgroundOnly) out.push_back(app.info);
  for (const App& app : mApps)
    if (app.info.backgroundOnly) out.push_back(app.info);
  return out;
}

std::optional<RunningApplication> ApplicationTracker::Application(ProcessIdentity inProcess) const {
  for (const App& app : mApps)
    if (app.info.process == inProcess) return app.info;
  return std::nullopt;
}

}  // namespace qvdesktop
