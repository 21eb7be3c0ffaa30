#include "desktop/sim/SimDesktop.h"

#include <cctype>

#include "desktop/DesktopApplications.h"

namespace qvdesktop::sim {

// The windows need the waiter, and the application list the windows: the waiter comes first.
SimDesktop::SimDesktop() {
  mApplications = std::make_unique<DesktopApplications>(mContext.Calls());
  mWindows = std::make_unique<SimWindowSystem>(mContext, mApplications->Waiter());
  mInput = std::make_unique<SimInput>(mContext, *mWindows);
  mProcesses = std::make_unique<SimProcessTable>(mContext, *mWindows);
  mIndex = std::make_unique<SimApplicationIndex>(mContext);
  mScreens = std::make_unique<SimScreens>(mContext);
  mWindows->SetWorkArea(mScreens->Screens().front().visibleFrame);

  SimWindowSystem& windows = *mWindows;
  SimProcessTable& processes = *mProcesses;
  SimApplicationIndex& index = *mIndex;
  TrackedApplicationList& applications = mApplications->Start(
      windows, {windows, [&windows](WindowId window) { return windows.RequestActivation(window); }, kSelf,
                [&processes, &index](const WindowInfo& window) {
                  ApplicationTracker::ProgramFacts facts;
                  facts.executable = processes.Executable(window.process);
                  if (auto entry = index.EntryForProgram(window.className, window.instanceName, facts.executable)) {
                    facts.desktopEntryId = entry->id;
                    facts.entryName = entry->name;
                  }
                  facts.exitWatched = true;  // every simulated process says when it ends
                  return facts;
                },
                [&processes](ProcessIdentity process) { processes.Terminate(process); },
                [this] { return mContext.Now(); }, [this] { return mContext.IsConnected(); }});
  mProcesses->SetExitHandler([&applications](ProcessIdentity process) { applications.ProcessExited(process); });
}

// The list goes before the windows it reads, the waiter after them.
SimDesktop::~SimDesktop() { mApplications->Stop(); }

ApplicationList& SimDesktop::GetApplicationList() { return mApplications->List(); }

ProcessIdentity SimDesktop::StartProgram(const std::string& inClassName, const std::vector<std::string>& inTitles,
                                         SimProcessOptions inOptions) {
  ProcessIdentity process = mProcesses->Start(inOptions);
  for (const std::string& title : inTitles) {
    SimWindowOptions window;
    window.title = title;
    window.className = inClassName;
    window.instanceName = inClassName;
    for (char& c : window.instanceName) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    mWindows->OpenWindow(process, window);
  }
  return process;
}

void SimDesktop::LoseConnection() {
  if (!mContext.IsConnected()) return;
  mContext.Disconnect();
  // Later would not run any more: the report goes straight to the run loop.
  mLostSubscription = mContext.Calls().CallAfter(SimContext::kDelay, [this] { mLostObservers.Notify(); });
}

}  // namespace qvdesktop::sim
