// The application list both backends give: the tracker's running applications, and the
// application-wide requests (activate, hide, show, quit) made of requests on their windows.
#pragma once

#include "desktop/ActivationWaiter.h"
#include "desktop/ApplicationTracker.h"
#include "desktop/Desktop.h"

namespace qvdesktop {

class TrackedApplicationList : public ApplicationList {
 public:
  // What the backend brings besides its windows and the waiter on their activation.
  struct Parts {
    WindowActions& actions;
    std::function<bool(WindowId)> requestActivation;  // asks, without waiting for the answer
    ProcessIdentity self;
    ApplicationTracker::FactsProvider facts;
    ApplicationTracker::Terminator terminate;
    std::function<double()> now;
    std::function<bool()> usable;
  };

  TrackedApplicationList(WindowList& inWindows, ActivationWaiter& inWaiter, Parts inParts);

  // Reads the window list for the first time; call once the parts are ready.
  void Start();
  // The backend tells when a process it watches has ended.
  void ProcessExited(ProcessIdentity inProcess) { mTracker.ProcessExited(inProcess); }

  std::vector<RunningApplication> Applications() const override;
  std::optional<RunningApplication> Application(ProcessIdentity inProcess) const override;
  ProcessIdentity FrontApplication() const override;
  Subscription Observe(std::function<void(const ApplicationEvent&)> inObserver) override {
    return mTracker.Observe(std::move(inObserver));
  }
  void Activate(ProcessIdentity inProcess, bool inFrontWindowOnly, double inTimeout, Completion inDone) override;
  bool Hide(ProcessIdentity inProcess) override;
  bool Show(ProcessIdentity inProcess) override;
  bool Quit(ProcessIdentity inProcess) override;

 private:
  void Update();

  WindowList& mWindows;
  ActivationWaiter& mWaiter;
  Parts mParts;
  ApplicationTracker mTracker;
  Subscription mWindowSubscription;
};

}  // namespace qvdesktop
