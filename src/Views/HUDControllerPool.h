// The HUD controllers of one kind: made once, kept hidden between openings and reused. A second
// controller is made only while the first is open (two actions may have HUDs open at once).
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "CoreFoundation/CallBarrier.h"
#include "Views/HUDPanelBase.h"

template <class Controller>
class HUDControllerPool {
 public:
  // inMade is called on each controller as it is made.
  explicit HUDControllerPool(std::function<void(Controller&)> inMade = {}) : mMade(std::move(inMade)) {}

  // A controller whose panel is not open, made now when all are open.
  Controller& Hidden() {
    for (auto& controller : mAll)
      if (!controller->IsOpen()) return *controller;
    mAll.push_back(std::make_unique<Controller>());
    if (mMade) mMade(*mAll.back());
    return *mAll.back();
  }

  // Makes the first controller, so that the first opening only fills and shows it.
  void Prepare() {
    if (mAll.empty()) Hidden();
  }

  // Runs the set-up through the exception barrier under inName; when it throws, the controller's
  // panel is closed at once, and the controller told so if it failed before the panel showed.
  template <class SetUp>
  static bool SetUpOrClose(Controller& inController, const char* inName, SetUp&& inSetUp) {
    const bool ok = qvcf::SafeCall(inName, [&] { inSetUp(inController); });
    if (!ok) {
      inController.panel()->CloseWindowNow();
      if (inController.IsOpen()) inController.windowWillClose();
    }
    return ok;
  }

  // Closes every open panel at once and deletes the controllers.
  void Release() {
    for (auto& controller : mAll)
      if (controller->IsOpen()) controller->panel()->CloseWindowNow();
    mAll.clear();
  }

 private:
  std::function<void(Controller&)> mMade;
  std::vector<std::unique_ptr<Controller>> mAll;
};
