#include "ApplicationLauncher/ALOpenLauncher.h"

#include <memory>
#include <vector>

#include "Actions/AApplicationLauncher.h"
#include "Actions/ASwitcherPresenters.h"
#include "CFMethods/CFContainer.h"
#include "CoreFoundation/CFUUID.h"
#include "CoreFoundation/CallBarrier.h"
#include "ApplicationLauncher/ALHUDController.h"
#include "ApplicationLauncher/ALApplicationsRefresh.h"

namespace {

struct Launchers {
  // The open launcher and its action's identifier, set and cleared together.
  ALHUDController* open = nullptr;
  CFContainer<CFUUIDRef> identifier;
  std::vector<std::unique_ptr<ALHUDController>> all;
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

ALHUDController& HiddenController() {
  Launchers& l = TheLaunchers();
  for (auto& controller : l.all)
    if (!controller->IsOpen()) return *controller;
  l.all.push_back(std::make_unique<ALHUDController>());
  l.all.back()->SetClosedHandler(Forget);
  return *l.all.back();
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
  ALHUDController& controller = HiddenController();
  l.open = &controller;
  l.identifier.Adopt(static_cast<CFUUIDRef>(CFRetain(inIdentifier)));
  const UInt32 modifiers = inModifiers ? *inModifiers : 0;
  const bool ok = qvcf::SafeCall("ShowApplicationLauncher()", [&] { controller.SetupWithAction(*inAction, modifiers); });
  if (!ok) {
    controller.panel()->CloseWindowNow();
    if (controller.IsOpen()) controller.windowWillClose();  // it failed before the panel showed
    Forget(controller);
  }
  return true;
}

ALHUDController* ALOpenLauncher() { return TheLaunchers().open; }

CFUUIDRef ALOpenLauncherIdentifier() { return TheLaunchers().identifier.Get(); }

void ALRegisterApplicationLauncher() { SetApplicationLauncherPresenter(ShowApplicationLauncher); }

void ALPrepareApplicationLauncher() {
  Launchers& l = TheLaunchers();
  if (l.all.empty()) HiddenController();
  if (!l.refresh) l.refresh = std::make_unique<ALApplicationsRefresh>();
}

void ALReleaseApplicationLauncher() {
  Launchers& l = TheLaunchers();
  for (auto& controller : l.all)
    if (controller->IsOpen()) controller->panel()->CloseWindowNow();
  l.open = nullptr;
  l.identifier.Adopt(nullptr);
  l.all.clear();
  l.refresh.reset();
}
