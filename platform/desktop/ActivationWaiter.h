// Activation is asynchronous: the window manager decides, and says so by changing the active
// window. This waits, bounded, for the change a request hoped for.
#pragma once

#include <list>
#include <string>

#include "desktop/DeferredCalls.h"
#include "desktop/Desktop.h"

namespace qvdesktop {

class ActivationWaiter {
 public:
  ActivationWaiter(DeferredCalls& inCalls, std::function<WindowId()> inActiveWindow,
                   std::function<std::string(WindowId)> inDescribe);

  // inDone(true) once inSatisfied holds for the active window, inDone(false) after inTimeout
  // seconds. Both come from the event loop, also when it holds already.
  void Wait(std::function<bool(WindowId inActive)> inSatisfied, double inTimeout, Completion inDone,
            std::string inWhat);
  // The same for one window, once the backend has asked for its activation (inRequested false:
  // it could not, and inDone gets false).
  void WaitForWindow(WindowId inWindow, bool inRequested, double inTimeout, Completion inDone);
  // The backend tells of every change of the active window.
  void ActiveWindowChanged();

 private:
  struct Pending {
    std::function<bool(WindowId)> satisfied;
    Completion done;
    std::string what;
    Subscription timeout;
  };
  void Finish(std::list<Pending>::iterator inPending, bool inConfirmed);

  DeferredCalls& mCalls;
  std::function<WindowId()> mActiveWindow;
  std::function<std::string(WindowId)> mDescribe;
  std::list<Pending> mPending;
  Subscription mRecheck;
};

}  // namespace qvdesktop
