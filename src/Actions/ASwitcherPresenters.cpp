#include "Actions/ASwitcherPresenters.h"

#include <utility>

#include "XCAF/XErrorHandler.h"

namespace {

template <class Action>
struct Presenter {
  std::function<bool(CFUUIDRef, const Action*, UInt32*)> show;
  bool reportedMissing = false;

  void Set(std::function<bool(CFUUIDRef, const Action*, UInt32*)> inShow) {
    show = std::move(inShow);
    reportedMissing = false;
  }
  bool Present(const char* inHUDName, CFUUIDRef inIdentifier, const Action* inAction, UInt32* ioModifiers) {
    if (show) return show(inIdentifier, inAction, ioModifiers);
    if (!reportedMissing) {
      reportedMissing = true;
      XLog("always", CFSTR("No %s is available in this program: its actions show nothing"), inHUDName);
    }
    return false;
  }
};

Presenter<AProgramSwitcher> gProgramSwitcher;
Presenter<AWindowSwitcher> gWindowSwitcher;
Presenter<AApplicationLauncher> gApplicationLauncher;

}  // namespace

void SetProgramSwitcherPresenter(ProgramSwitcherPresenter inShow) { gProgramSwitcher.Set(std::move(inShow)); }

void SetWindowSwitcherPresenter(WindowSwitcherPresenter inShow) { gWindowSwitcher.Set(std::move(inShow)); }

void SetApplicationLauncherPresenter(ApplicationLauncherPresenter inShow) {
  gApplicationLauncher.Set(std::move(inShow));
}

bool PresentProgramSwitcher(CFUUIDRef inIdentifier, const AProgramSwitcher* inAction, UInt32* ioModifiers) {
  return gProgramSwitcher.Present("program switcher", inIdentifier, inAction, ioModifiers);
}

bool PresentWindowSwitcher(CFUUIDRef inIdentifier, const AWindowSwitcher* inAction, UInt32* ioModifiers) {
  return gWindowSwitcher.Present("window switcher", inIdentifier, inAction, ioModifiers);
}

bool PresentApplicationLauncher(CFUUIDRef inIdentifier, const AApplicationLauncher* inAction, UInt32* ioModifiers) {
  return gApplicationLauncher.Present("application launcher", inIdentifier, inAction, ioModifiers);
}
