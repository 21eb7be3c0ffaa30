// The screens of the simulated desktop: one 1440 by 900 screen with a 25 pixel panel at the
// top unless a test sets others.
#pragma once

#include "desktop/Desktop.h"
#include "desktop/sim/SimContext.h"

namespace qvdesktop::sim {

class SimScreens : public ScreenList {
 public:
  explicit SimScreens(SimContext& inContext);

  std::vector<Screen> Screens() override;
  Subscription Observe(std::function<void()> inChanged) override { return mObservers.Add(std::move(inChanged)); }
  bool HasCompositingManager() override { return mContext.IsConnected() && mCompositing; }

  // The primary screen first; observers hear of it a moment later.
  void SetScreens(std::vector<Screen> inScreens);
  // No compositing manager runs until a test starts one.
  void SetCompositingManager(bool inRunning) { mCompositing = inRunning; }

 private:
  SimContext& mContext;
  std::vector<Screen> mScreens;
  bool mCompositing = false;
  ObserverList<> mObservers;
};

}  // namespace qvdesktop::sim
