#include "desktop/sim/SimScreens.h"

namespace qvdesktop::sim {

SimScreens::SimScreens(SimContext& inContext) : mContext(inContext) {
  mScreens.push_back({"sim", {0, 0, 1440, 900}, {0, 25, 1440, 875}, true});
}

std::vector<Screen> SimScreens::Screens() {
  if (!mContext.IsConnected()) return {};
  return mScreens;
}

void SimScreens::SetScreens(std::vector<Screen> inScreens) {
  mContext.Later([this, screens = std::move(inScreens)] {
    mScreens = screens;
    mObservers.Notify();
  });
}

}  // namespace qvdesktop::sim
