#include "ProgramSwitcher/PSOpenSwitchers.h"

#include "Actions/AProgramSwitcher.h"
#include "Actions/ASwitcherPresenters.h"
#include "ProgramSwitcher/PSHUDController.h"
#include "Views/OpenHUDsByIdentifier.h"

namespace {

OpenHUDsByIdentifier<PSHUDController>& TheSwitchers() {
  static auto* switchers = new OpenHUDsByIdentifier<PSHUDController>;
  return *switchers;
}

}  // namespace

PSHUDController* PSFindOpenSwitcher(CFUUIDRef inIdentifier) { return TheSwitchers().Find(inIdentifier); }

bool ShowProgramSwitcher(CFUUIDRef inIdentifier, const AProgramSwitcher* inAction, UInt32* inModifiers) {
  if (!inIdentifier || !inAction) return false;
  const UInt32 modifiers = inModifiers ? *inModifiers : 0;
  return TheSwitchers().Show(inIdentifier, "ShowProgramSwitcher()", [&](PSHUDController& controller) {
    controller.SetupWithUID(inIdentifier, *inAction, modifiers);
  });
}

void PSForgetOpenSwitcher(PSHUDController& inController) { TheSwitchers().Forget(inController); }

void PSRegisterProgramSwitcher() { SetProgramSwitcherPresenter(ShowProgramSwitcher); }

void PSPrepareProgramSwitcher() { TheSwitchers().Prepare(); }

void PSReleaseProgramSwitchers() { TheSwitchers().Release(); }
