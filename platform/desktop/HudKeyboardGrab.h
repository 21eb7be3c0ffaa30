// The keyboard and the pointer of a HUD while it is open: taken for its window, released by End
// or with the object. Keys reach it only when no hot key takes them (a further press of the hot
// key that opened the HUD fires that hot key's macro again); the modifier keys come as changes of
// the held modifiers, the first of them at once when the user let go before the grab. One HUD
// holds the keyboard at a time: a grab begun for another takes it over from this one.
#pragma once

#include <functional>
#include <string>

#include "desktop/Desktop.h"

namespace qvdesktop {

class HudKeyboardGrab {
 public:
  // The desktop in use when the grab begins; nothing is taken while there is none.
  HudKeyboardGrab() = default;
  ~HudKeyboardGrab() { End(); }
  HudKeyboardGrab(const HudKeyboardGrab&) = delete;
  HudKeyboardGrab& operator=(const HudKeyboardGrab&) = delete;

  void OnKeyDown(std::function<void(const KeyEvent&)> inHandler) { mKeyDown = std::move(inHandler); }
  void OnKeyUp(std::function<void(const KeyEvent&)> inHandler) { mKeyUp = std::move(inHandler); }
  // Carbon command, shift, option and control bits held after the change.
  void OnModifiersChanged(std::function<void(uint32_t)> inHandler) { mModifiersChanged = std::move(inHandler); }

  // inTime: the server time of the key that opened the HUD, 0 for now. inHeldModifiers: the
  // modifiers held when it fired (0 when it was opened without a hot key). Anything but Ok
  // leaves nothing taken.
  GrabStatus Begin(WindowId inWindow, uint32_t inTime, uint32_t inHeldModifiers);
  void End();
  bool IsHeld() const { return mHolder != nullptr; }

  // For the log when Begin failed: what happened and which program may hold the keyboard.
  static std::string DescribeFailure(GrabStatus inStatus);

 private:
  static HudKeyboardGrab*& Current();

  Desktop* mHolder = nullptr;  // the desktop that granted the grab
  std::function<void(const KeyEvent&)> mKeyDown;
  std::function<void(const KeyEvent&)> mKeyUp;
  std::function<void(uint32_t)> mModifiersChanged;
};

}  // namespace qvdesktop
