// The screens (RandR monitors) with their visible frames.
#pragma once

#include "desktop/Desktop.h"
#include "desktop/x11/EwmhWindowCache.h"

namespace qvdesktop::x11 {

class RandrScreens : public ScreenList {
 public:
  RandrScreens(X11Connection& inConnection, EwmhWindowCache& inWindows);

  std::vector<Screen> Screens() override;
  Subscription Observe(std::function<void()> inChanged) override { return mObservers.Add(std::move(inChanged)); }
  bool HasCompositingManager() override;

 private:
  void HandleEvent(const xcb_generic_event_t* inEvent);
  std::optional<Rect> WorkArea();

  X11Connection& mConnection;
  xcb_atom_t mCompositingSelection = XCB_NONE;
  EwmhWindowCache& mWindows;
  bool mHasMonitors = false;
  uint8_t mFirstEvent = 0;
  Subscription mEventSubscription;
  Subscription mWindowSubscription;
  ObserverList<> mObservers;
};

}  // namespace qvdesktop::x11
