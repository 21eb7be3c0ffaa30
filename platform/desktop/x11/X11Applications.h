// The running applications of the X11 desktop: the window cache grouped by process, with the
// end of each process watched through its pidfd.
#pragma once

#include <QObject>
#include <map>
#include <memory>

#include "ActivationWaiter.h"
#include "ApplicationTracker.h"
#include "Desktop.h"
#include "EwmhWindowCache.h"
#include "ProcessHandle.h"
#include "X11WindowActions.h"

namespace qvdesktop::x11 {

class X11Applications : public QObject, public ApplicationList {
 public:
  X11Applications(EwmhWindowCache& inWindows, X11WindowActions& inActions, ActivationWaiter& inWaiter,
                  ProcessControl& inProcesses, ApplicationIndex& inIndex);
  ~X11Applications() override;

  // Once the display is lost nothing is listed any more.
  std::vector<RunningApplication> Applications() const override {
    return mWindows.IsUsable() ? mTracker.Applications() : std::vector<RunningApplication>{};
  }
  std::optional<RunningApplication> Application(ProcessIdentity inProcess) const override {
    return mWindows.IsUsable() ? mTracker.Application(inProcess) : std::nullopt;
  }
  ProcessIdentity FrontApplication() const override {
    return mWindows.IsUsable() ? mTracker.Front() : ProcessIdentity{};
  }
  Subscription Observe(std::function<void(const ApplicationEvent&)> inObserver) override {
    return mTracker.Observe(std::move(inObserver));
  }
  void Activate(ProcessIdentity inProcess, bool inFrontWindowOnly, double inTimeout, Completion inDone) override;
  bool Hide(ProcessIdentity inProcess) override;
  bool Show(ProcessIdentity inProcess) override;
  bool Quit(ProcessIdentity inProcess) override;

 private:
  ApplicationTracker::ProgramFacts Facts(const WindowInfo& inWindow);
  void Update();
  void ForgetWatch(ProcessIdentity inProcess);

  EwmhWindowCache& mWindows;
  X11WindowActions& mActions;
  ActivationWaiter& mWaiter;
  ProcessControl& mProcesses;
  ApplicationIndex& mIndex;
  ApplicationTracker mTracker;
  std::map<ProcessIdentity, std::unique_ptr<ProcessExitWatch>> mExitWatches;
  Subscription mWindowSubscription;
  Subscription mOwnSubscription;
};

}  // namespace qvdesktop::x11
