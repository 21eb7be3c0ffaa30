#include "ProgramSwitcher/PSCurrentDisplayArea.h"

#include "desktop/Desktop.h"

std::optional<PSDisplayArea> PSCurrentDisplayArea(bool inUnderMouse) {
  qvdesktop::Desktop* desktop = qvdesktop::CurrentDesktop();
  if (!desktop) return std::nullopt;
  const qvdesktop::Point pointer = desktop->GetInputPoster().PointerPosition().value_or(qvdesktop::Point{});
  return PSChooseDisplayArea(desktop->GetScreenList().Screens(), pointer, inUnderMouse);
}
