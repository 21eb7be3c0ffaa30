// The one order in which a backend hands on its keys, beside the hot-key table it starts with: a
// key that belongs to a hot key goes to it; while a HUD holds the keyboard every other key goes to
// the HUD; else the backend delivers it where the server would. During a grab the modifier keys
// are no keys of their own: each change of the held modifiers is reported instead, as the
// system's flags-changed events report it, and the key state read right after the grab counts
// as such a change when the user let go before.
#pragma once

#include <set>

#include "desktop/Desktop.h"
#include "desktop/HotKeyTable.h"

namespace qvdesktop {

class KeyboardGrabRouter {
 public:
  explicit KeyboardGrabRouter(HotKeyTable& inHotKeys) : mHotKeys(inHotKeys) {}

  // One key event as the backend saw it, modifiers in Carbon bits.
  struct Key {
    uint16_t macKey = 0;
    bool down = false;
    uint32_t modifiersBefore = 0;
    uint32_t modifiersAfter = 0;
    bool modifierKey = false;  // the key sets a modifier (caps lock and num lock included)
    char32_t character = 0;
    char32_t characterIgnoringModifiers = 0;
  };

  // inHeldModifiers are those the HUD was asked for with, inModifiersNow those the key state shows
  // right after the grab. A difference waits for ReportPending or the next key.
  void Begin(KeyboardGrabHandlers inHandlers, uint32_t inHeldModifiers, uint32_t inModifiersNow);
  void End();
  bool IsActive() const { return mActive; }
  // The backend calls it from the event loop right after Begin.
  void ReportPending();

  // True when the key went to a hot key or to the grab.
  bool Route(const Key& inKey);

 private:
  HotKeyTable& mHotKeys;
  KeyboardGrabHandlers mHandlers;
  bool mActive = false;
  uint32_t mReported = 0;  // the held modifiers as the HUD was last told
  uint32_t mHeld = 0;      // as the keys show them
  std::set<uint16_t> mDown;
};

}  // namespace qvdesktop
