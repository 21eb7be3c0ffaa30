// Requests on other programs' windows, sent to the window manager the way EWMH asks pagers and
// task bars to send them (source indication 2).
#pragma once

#include <chrono>
#include <map>

#include "desktop/ActivationWaiter.h"
#include "desktop/Desktop.h"
#include "desktop/x11/EwmhWindowCache.h"

namespace qvdesktop::x11 {

class X11WindowActions : public WindowActions {
 public:
  X11WindowActions(X11Connection& inConnection, EwmhWindowCache& inWindows, ActivationWaiter& inWaiter);

  void Activate(WindowId inWindow, double inTimeout, Completion inDone) override;
  bool Iconify(WindowId inWindow) override;
  bool Restore(WindowId inWindow) override;
  bool Raise(WindowId inWindow) override;
  bool Close(WindowId inWindow) override;
  bool MoveResize(WindowId inWindow, std::optional<Point> inOrigin, std::optional<Size> inSize) override;
  bool ToggleMaximized(WindowId inWindow) override;
  bool ShowOnAllDesktops(WindowId inWindow) override;

  // Asks for the activation without waiting for it.
  bool RequestActivation(WindowId inWindow);

 private:
  bool Usable(WindowId inWindow) const;
  void HandleEvent(const xcb_generic_event_t* inEvent);

  X11Connection& mConnection;
  EwmhWindowCache& mWindows;
  ActivationWaiter& mWaiter;
  // Windows to map once the window manager has finished iconifying them, with the time asked.
  std::map<WindowId, std::chrono::steady_clock::time_point> mPendingRestores;
  Subscription mEventSubscription;
};

}  // namespace qvdesktop::x11
