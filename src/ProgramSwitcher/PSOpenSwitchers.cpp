#include "ProgramSwitcher/PSOpenSwitchers.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Actions/AProgramSwitcher.h"
#include "Actions/ASwitcherPresenters.h"
#include "CFMethods/CFContainer.h"
#include "CoreFoundation/CFQt.h"
#include "CoreFoundation/CFUUID.h"
#include "CoreFoundation/CallBarrier.h"
#include "ProgramSwitcher/PSHUDController.h"

namespace {

struct Switchers {
  // Keyed by the identifier's string form; the controllers belong to mAll.
  std::map<std::string, PSHUDController*> open;
  std::vector<std::unique_ptr<PSHUDController>> all;
};

Switchers& TheSwitchers() {
  static Switchers* switchers = new Switchers;
  return *switchers;
}

std::string KeyOf(CFUUIDRef inIdentifier) {
  CFCS text(CFUUIDCreateString(nullptr, inIdentifier));
  return QStringFromCFString(text.Get()).toStdString();
}

PSHUDController& HiddenController() {
  Switchers& s = TheSwitchers();
  for (auto& controller : s.all)
    if (!controller->IsOpen()) return *controller;
  // Two actions may have HUDs open at once; the second one's panel is made now.
  s.all.push_back(std::make_unique<PSHUDController>());
  return *s.all.back();
}

}  // namespace

PSHUDController* PSFindOpenSwitcher(CFUUIDRef inIdentifier) {
  if (!inIdentifier) return nullptr;
  auto& open = TheSwitchers().open;
  const auto it = open.find(KeyOf(inIdentifier));
  return it == open.end() ? nullptr : it->second;
}

bool ShowProgramSwitcher(CFUUIDRef inIdentifier, const AProgramSwitcher* inAction, UInt32* inModifiers) {
  if (!inIdentifier || !inAction) return false;
  if (PSHUDController* open = PSFindOpenSwitcher(inIdentifier)) {
    open->TriggerFired();
    return false;
  }
  PSHUDController& controller = HiddenController();
  const std::string key = KeyOf(inIdentifier);
  TheSwitchers().open[key] = &controller;
  const UInt32 modifiers = inModifiers ? *inModifiers : 0;
  const bool ok = qvcf::SafeCall("ShowProgramSwitcher()", [&] { controller.SetupWithUID(inIdentifier, *inAction, modifiers); });
  if (!ok) {
    controller.panel()->CloseWindowNow();
    if (controller.IsOpen()) controller.windowWillClose();  // it failed before the panel showed
    TheSwitchers().open.erase(key);
  }
  return true;
}

void PSForgetOpenSwitcher(PSHUDController& inController) {
  auto& open = TheSwitchers().open;
  for (auto it = open.begin(); it != open.end(); ++it) {
    if (it->second == &inController) {
      open.erase(it);
      return;
    }
  }
}

void PSRegisterProgramSwitcher() { SetProgramSwitcherPresenter(ShowProgramSwitcher); }

void PSPrepareProgramSwitcher() {
  if (TheSwitchers().all.empty()) TheSwitchers().all.push_back(std::make_unique<PSHUDController>());
}

void PSReleaseProgramSwitchers() {
  Switchers& s = TheSwitchers();
  for (auto& controller : s.all)
    if (controller->IsOpen()) controller->panel()->CloseWindowNow();
  s.open.clear();
  s.all.clear();
}
