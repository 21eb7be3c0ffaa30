#include "WindowSwitcher/WSOpenSwitchers.h"

#include "Actions/ASwitcherPresenters.h"
#include "Actions/AWindowSwitcher.h"
#include "Utility/ApplicationIconCache.h"
#include "Views/OpenHUDsByIdentifier.h"
#include "WindowSwitcher/WSHUDController.h"
#include "XCAF/XProcessSerialNumberList.h"
#include "XCAF/XRunningApplicationsList.h"

namespace {

OpenHUDsByIdentifier<WSHUDController>& TheSwitchers() {
  static auto* switchers = new OpenHUDsByIdentifier<WSHUDController>;
  return *switchers;
}

}  // namespace

WSHUDController* WSFindOpenSwitcher(CFUUIDRef inUID) { return TheSwitchers().Find(inUID); }

bool ShowWindowSwitcher(CFUUIDRef inUID, const AWindowSwitcher* inAction, const UInt32& inModifiers) {
  if (!inUID || !inAction) return false;
  return TheSwitchers().Show(inUID, "ShowWindowSwitcher()", [&](WSHUDController& controller) {
    controller.SetupWithUID(inUID, *inAction, inModifiers);
  });
}

void WSForgetOpenSwitcher(WSHUDController& inController) { TheSwitchers().Forget(inController); }

void WSRegisterWindowSwitcher() {
  SetWindowSwitcherPresenter([](CFUUIDRef inUID, const AWindowSwitcher* inAction, UInt32* inModifiers) {
    return ShowWindowSwitcher(inUID, inAction, inModifiers ? *inModifiers : 0);
  });
}

void WSPrepareWindowSwitcher() {
  TheSwitchers().Prepare();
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

void WSReleaseWindowSwitchers() { TheSwitchers().Release(); }
