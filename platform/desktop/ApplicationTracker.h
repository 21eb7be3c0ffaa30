// The running applications as the window list shows them: windows grouped by their process,
// most recently active first, with launch, quit and front-application events. Both backends
// feed it, so that they follow the same rules.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "desktop/Desktop.h"

namespace qvdesktop {

class ApplicationTracker {
 public:
  struct ProgramFacts {
    std::string executable;
    std::string desktopEntryId;
    std::string entryName;
    bool exitWatched = false;  // ProcessExited will be called when the process ends
  };
  // Asked once for each new process, with its front-most window.
  using FactsProvider = std::function<ProgramFacts(const WindowInfo& inWindow)>;
  using Terminator = std::function<void(ProcessIdentity inProcess)>;

  // How long after a quit request the disappearance of the last window still ends the process.
  static constexpr double kQuitPatience = 30.0;

  ApplicationTracker(ProcessIdentity inSelf, FactsProvider inFacts, Terminator inTerminate);

  // The whole window list, front-most first, and the active window.
  void Update(const std::vector<WindowInfo>& inWindows, WindowId inActive, double inNow);
  void ProcessExited(ProcessIdentity inProcess);
  // Marks the process for termination once its windows have gone; false when it is unknown.
  // A process that has no windows left is terminated at once.
  bool BeginQuit(ProcessIdentity inProcess, double inNow);

  std::vector<RunningApplication> Applications() const;
  std::optional<RunningApplication> Application(ProcessIdentity inProcess) const;
  ProcessIdentity Front() const { return mFront; }
  Subscription Observe(std::function<void(const ApplicationEvent&)> inObserver) {
    return mObservers.Add(std::move(inObserver));
  }

 private:
  struct App {
    RunningApplication info;
    bool exitWatched = false;
  };

  std::vector<App>::iterator Find(ProcessIdentity inProcess);
  void TerminateQuitters(double inNow);

  ProcessIdentity mSelf;
  FactsProvider mFacts;
  Terminator mTerminate;
  std::vector<App> mApps;  // most recently active first
  ProcessIdentity mFront;
  std::set<ProcessIdentity> mExited;          // gone, though the server may still list windows
  std::map<ProcessIdentity, double> mQuits;  // quit requested at
  ObserverList<ApplicationEvent> mObservers;
};

}  // namespace qvdesktop
