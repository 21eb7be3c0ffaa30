#include "Actions/ToggleMacroGroupController.h"

#include "XCAF/XErrorHandler.h"

namespace {

ToggleMacroGroupController::Display& TheDisplay() {
  static ToggleMacroGroupController::Display sDisplay;
  return sDisplay;
}

}  // namespace

void ToggleMacroGroupController::Show(CFStringRef inGroupName, bool inEnabled) {
  XLog("display", CFSTR("Macro group %@ %s"), inGroupName, inEnabled ? "enabled" : "disabled");
  if (const Display display = TheDisplay()) display(inGroupName, inEnabled);
}

void ToggleMacroGroupController::SetDisplay(Display inDisplay) { TheDisplay() = std::move(inDisplay); }
