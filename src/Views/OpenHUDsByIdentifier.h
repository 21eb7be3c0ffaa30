// The HUDs of one kind open by the identifier of the action that opened them, over the pool of
// controllers kept hidden for the next opening. Opening under an identifier already open
// advances that HUD instead.
#pragma once

#include <map>
#include <string>

#include "CoreFoundation/CFBase.h"
#include "Views/HUDControllerPool.h"

// The key an action identifier is entered under: its string form.
std::string OpenHUDKey(CFUUIDRef inIdentifier);

template <class Controller>
class OpenHUDsByIdentifier {
 public:
  // The open HUD under the identifier, nullptr when none.
  Controller* Find(CFUUIDRef inIdentifier) const {
    if (!inIdentifier) return nullptr;
    const auto it = mOpen.find(OpenHUDKey(inIdentifier));
    return it == mOpen.end() ? nullptr : it->second;
  }

  // Advances the HUD open under the identifier (then false), or enters a hidden controller under
  // it and runs the set-up on it through the exception barrier under inName; a set-up that
  // throws leaves no HUD open.
  template <class SetUp>
  bool Show(CFUUIDRef inIdentifier, const char* inName, SetUp&& inSetUp) {
    if (Controller* open = Find(inIdentifier)) {
      open->TriggerFired();
      return false;
    }
    Controller& controller = mPool.Hidden();
    const std::string key = OpenHUDKey(inIdentifier);
    mOpen[key] = &controller;
    if (!HUDControllerPool<Controller>::SetUpOrClose(controller, inName, inSetUp)) mOpen.erase(key);
    return true;
  }

  // The controller's panel has closed: it leaves the open HUDs and is kept for reuse.
  void Forget(Controller& inController) {
    for (auto it = mOpen.begin(); it != mOpen.end(); ++it) {
      if (it->second == &inController) {
        mOpen.erase(it);
        return;
      }
    }
  }

  void Prepare() { mPool.Prepare(); }

  // Closes every HUD at once and deletes the controllers.
  void Release() {
    mPool.Release();
    mOpen.clear();
  }

 private:
  // The controllers belong to the pool.
  std::map<std::string, Controller*> mOpen;
  HUDControllerPool<Controller> mPool;
};
