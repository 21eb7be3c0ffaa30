#include "desktop/HudKeyboardGrab.h"

namespace qvdesktop {

GrabStatus HudKeyboardGrab::Begin(WindowId inWindow, uint32_t inTime, uint32_t inHeldModifiers) {
  End();
  Desktop* desktop = CurrentDesktop();
  if (!desktop) return GrabStatus::NotConnected;
  KeyboardGrabHandlers handlers;
  // Through this object, so that handlers set after Begin count too.
  handlers.key = [this](const KeyEvent& inKey) {
    auto& handler = inKey.down ? mKeyDown : mKeyUp;
    if (handler) handler(inKey);
  };
  handlers.modifiersChanged = [this](uint32_t inModifiers) {
    if (mModifiersChanged) mModifiersChanged(inModifiers);
  };
  GrabStatus status = desktop->GetHotKeys().GrabKeyboard(inWindow, inTime, inHeldModifiers, std::move(handlers));
  if (status != GrabStatus::Ok) return status;
  if (HudKeyboardGrab* previous = Current(); previous && previous != this) previous->mHolder = nullptr;
  Current() = this;
  mHolder = desktop;
  return status;
}

HudKeyboardGrab*& HudKeyboardGrab::Current() {
  static HudKeyboardGrab* sCurrent = nullptr;
  return sCurrent;
}

void HudKeyboardGrab::End() {
  Desktop* holder = mHolder;
  mHolder = nullptr;
  if (!holder) return;
  Current() = nullptr;
  // A desktop installed since never granted this grab.
  if (holder && holder == CurrentDesktop()) holder->GetHotKeys().UngrabKeyboard();
}

std::string HudKeyboardGrab::DescribeFailure(GrabStatus inStatus) {
  const bool otherClient = inStatus == GrabStatus::HeldByOtherClient || inStatus == GrabStatus::Frozen;
  Desktop* desktop = CurrentDesktop();
  // X does not say who holds a grab; the window manager is named as a guess, never as fact.
  const std::string windowManager = otherClient && desktop ? desktop->GetHotKeys().WindowManagerName() : "";
  if (otherClient && !windowManager.empty())
    return "The keyboard is not available for the switcher: another program holds it, perhaps " + windowManager +
           ". Close its menu or switcher and try again.";
  if (otherClient) return "The keyboard is not available for the switcher: another program holds it.";
  return std::string("The keyboard is not available for the switcher (") + GrabStatusName(inStatus) + ").";
}

}  // namespace qvdesktop
