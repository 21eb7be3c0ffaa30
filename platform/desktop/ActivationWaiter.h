// Activation is asynchronous: the window manager decides, and says so by changing
// _NET_ACTIVE_WINDOW. This waits, bounded, for the change a request hoped for.
#pragma once

#include <QObject>
#include <list>
#include <memory>
#include <string>

#include "EwmhWindowCache.h"

class QTimer;

namespace qvdesktop::x11 {

class ActivationWaiter : public QObject {
 public:
  explicit ActivationWaiter(EwmhWindowCache& inWindows);
  ~ActivationWaiter() override;

  // inDone(true) once inSatisfied holds for the active window, inDone(false) after inTimeout
  // seconds. Both come from the event loop, also when it holds already.
  void Wait(std::function<bool(WindowId inActive)> inSatisfied, double inTimeout, Completion inDone,
            std::string inWhat);

 private:
  struct Pending {
    std::function<bool(WindowId)> satisfied;
    Completion done;
    std::string what;
    std::unique_ptr<QTimer> timer;
  };
  void Finish(std::list<Pending>::iterator inPending, bool inConfirmed);
  void CheckAll();

  EwmhWindowCache& mWindows;
  Subscription mSubscription;
  std::list<Pending> mPending;
};

}  // namespace qvdesktop::x11
