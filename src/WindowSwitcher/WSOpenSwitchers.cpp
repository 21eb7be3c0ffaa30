#include "WindowSwitcher/WSOpenSwitchers.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Actions/ASwitcherPresenters.h"
#include "Actions/AWindowSwitcher.h"
#include "CFMethods/CFContainer.h"
#include "CoreFoundation/CFQt.h"
#include "CoreFoundation/CFUUID.h"
#include "CoreFoundation/CallBarrier.h"
#include "Utility/ApplicationIconCache.h"
#include "WindowSwitcher/WSHUDController.h"
#include "XCAF/XProcessSerialNumberList.h"
#include "XCAF/XRunningApplicationsList.h"

namespace {

struct Switchers {
  // Keyed by the identifier's string form; the controllers belong to all.
  std::map<std::string, WSHUDController*> open;
  std::vector<std::unique_ptr<WSHUDController>> all;
};

Switchers& TheSwitchers() {
  static Switchers* switchers = new Switchers;
  return *switchers;
}

std::string KeyOf(CFUUIDRef inIdentifier) {
  CFCS text(CFUUIDCreateString(nullptr, inIdentifier));
  return QStringFromCFString(text.Get()).toStdString();
}

WSHUDController& HiddenController() {
  Switchers& s = TheSwitchers();
  for (auto& controller : s.all)
    if (!controller->IsOpen()) return *controller;
  // Two actions may have HUDs open at once; the second one's panel is made now.
  s.all.push_back(std::make_unique<WSHUDController>());
  return *s.all.back();
}

}  // namespace

WSHUDController* WSFindOpenSwitcher(CFUUIDRef inUID) {
  if (!inUID) return nullptr;
  auto& open = TheSwitchers().open;
  const auto it = open.find(KeyOf(inUID));
  return it == open.end() ? nullptr : it->second;
}

bool ShowWindowSwitcher(CFUUIDRef inUID, const AWindowSwitcher* inAction, const UInt32& inModifiers) {
  if (!inUID || !inAction) return false;
  if (WSHUDController* open = WSFindOpenSwitcher(inUID)) {
    open->TriggerFired();
    return false;
  }
  WSHUDController& controller = HiddenController();
  const std::string key = KeyOf(inUID);
  TheSwitchers().open[key] = &controller;
  const bool ok = qvcf::SafeCall("ShowWindowSwitcher()", [&] { controller.SetupWithUID(inUID, *inAction, inModifiers); });
  if (!ok) {
    controller.panel()->CloseWindowNow();
    if (controller.IsOpen()) controller.windowWillClose();  // it failed before the panel showed
    TheSwitchers().open.erase(key);
  }
  return true;
}

void WSForgetOpenSwitcher(WSHUDController& inController) {
  auto& open = TheSwitchers().open;
  for (auto it = open.begin(); it != open.end(); ++it) {
    if (it->second == &inController) {
      open.erase(it);
      return;
    }
  }
}

void WSRegisterWindowSwitcher() {
  SetWindowSwitcherPresenter([](CFUUIDRef inUID, const AWindowSwitcher* inAction, UInt32* inModifiers) {
    return ShowWindowSwitcher(inUID, inAction, inModifiers ? *inModifiers : 0);
  });
}

void WSPrepareWindowSwitcher() {
  if (TheSwitchers().all.empty()) TheSwitchers().all.push_back(std::make_unique<WSHUDController>());
  // The strip's icons of the applications running now, read once here rather than on the way
  // to the first frame.
  XProcessSerialNumberList running;
  XRunningApplicationsList::GetProcesses(running, false);
  for (CFIndex i = 0; i < running.GetCount(); ++i) {
    XApplicationIdentifier application;
    XRunningApplicationsList::MakeApplicationIdentifier(XRunningApplicationsList::kMustExist, running[i], application);
    ApplicationIconPixmap(application, int(WSHUDController::kCoverFlowItemSize));
  }
}

void WSReleaseWindowSwitchers() {
  Switchers& s = TheSwitchers();
  for (auto& controller : s.all)
    if (controller->IsOpen()) controller->panel()->CloseWindowNow();
  s.open.clear();
  s.all.clear();
}
