#include "ApplicationLauncher/ALOpenLauncher.h"

#include <memory>

#include "Actions/AApplicationLauncher.h"
#include "Actions/ASwitcherPresenters.h"
#include "CFMethods/CFContainer.h"
#include "CoreFoundation/CFUUID.h"
#include "ApplicationLauncher/ALHUDController.h"
#include "ApplicationLauncher/ALApplicationsRefresh.h"
#include "Views/HUDControllerPool.h"

namespace {

void Forget(ALHUDController& inClosed);

struct Launchers {
  // The open launcher and its action's identifier, set and cleared together.
  ALHUDController* open = nullptr;
  CFContainer<CFUUIDRef> identifier;
  HUDControllerPool<ALHUDController> all{[](ALHUDController& made) { made.SetClosedHandler(Forget); }};
  std::unique_ptr<ALApplicationsRefresh> refresh;
};

Launchers& TheLaunchers() {
  static Launchers* launchers = new Launchers;
  return *launchers;
}

void Forget(ALHUDController& inClosed) {
  Launchers& l = TheLaunchers();
  // A launcher replaced by another finishes its fade after the new one has been registered; its
  // close must leave the new registration alone.
  if (l.open != &inClosed) return;
  l.open = nullptr;
  l.identifier.Adopt(nullptr);
}

}  // namespace

bool ShowApplicationLauncher(CFUUIDRef inIdentifier, const AApplicationLauncher* inAction, UInt32* inModifiers) {
  if (!inIdentifier || !inAction) return false;
  Launchers& l = TheLaunchers();
  if (l.open) {
    if (CFEqual(l.identifier.Get(), inIdentifier)) {
      l.open->TriggerFired();
      return false;
    }
    ALHUDController* replaced = l.open;
    l.open = nullptr;
    l.identifier.Adopt(nullptr);
    replaced->CloseWindow();
  }
  ALHUDController& controller = l.all.Hidden();
  l.open = &controller;
  l.identifier.Adopt(static_cast<CFUUIDRef>(CFRetain(inIdentifier)));
  const UInt32 modifiers = inModifiers ? *inModifiers : 0;
  const bool ok = HUDControllerPool<ALHUDController>::SetUpOrClose(
      controller, "ShowApplicationLauncher()", [&](ALHUDController& c) { c.SetupWithAction(*inAction, modifiers); });
  if (!ok) Forget(controller);
  return true;
}

ALHUDController* ALOpenLauncher() { return TheLaunchers().open; }

CFUUIDRef ALOpenLauncherIdentifier() { return TheLaunchers().identifier.Get(); }

void ALRegisterApplicationLauncher() { SetApplicationLauncherPresenter(ShowApplicationLauncher); }

void ALPrepareApplicationLauncher() {
  Launchers& l = TheLaunchers();
  l.all.Prepare();
  if (!l.refresh) l.refresh = std::make_unique<ALApplicationsRefresh>();
}

void ALReleaseApplicationLauncher() {
  Launchers& l = TheLaunchers();
  l.all.Release();
  l.open = nullptr;
  l.identifier.Adopt(nullptr);
  l.refresh.reset();
}
