#include "desktop/sim/SimDesktop.h"

#include <cctype>

#include "desktop/ActivationWaiter.h"
#include "desktop/TrackedApplicationList.h"

namespace qvdesktop::sim {

SimDesktop::SimDesktop() {
  mWaiter = std::make_unique<ActivationWaiter>(
      mContext.Calls(), [this] { return mWindows->ActiveWindow(); },
      [this](WindowId id) {
        auto info = mWindows->Window(id);
        return info ? "\"" + info->title + "\"" : std::string();
      });
  mWindows = std::make_unique<SimWindowSystem>(mContext, *mWaiter);
  mInput = std::make_unique<SimInput>(mContext, *mWindows);
  mProcesses = std::make_unique<SimProcessTable>(mContext, *mWindows);
  mIndex = std::make_unique<SimApplicationIndex>(mContext);
  mScreens = std::make_unique<SimScreens>(mContext);
  mWindows->SetWorkArea(mScreens->Screens().front().visibleFrame);

  SimProcessTable& processes = *mProcesses;
  SimApplicationIndex& index = *mIndex;
  mApplications = std::make_unique<TrackedApplicationList>(TrackedApplicationList::Parts{
      *mWindows, *mWindows, *mWaiter, [this](WindowId window) { return mWindows->RequestActivation(window); },
      kSelf,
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
      [&processes](ProcessIdentity process) { processes.Terminate(process); }, [this] { return mContext.Now(); },
      [this] { return mContext.IsConnected(); }});
  mProcesses->SetExitHandler([this](ProcessIdentity process) { mApplications->ProcessExited(process); });
  mApplications->Start();
  // After the application list, so that a confirmed activation finds the front application
  // already changed.
  mActiveSubscription = mWindows->Observe([this](const WindowEvent& inEvent) {
    if (inEvent.kind == WindowEvent::Kind::ActiveChanged) mWaiter->ActiveWindowChanged();
  });
}

SimDesktop::~SimDesktop() {
  mActiveSubscription.Cancel();
  mApplications.reset();
}

ApplicationList& SimDesktop::GetApplicationList() { return *mApplications; }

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
