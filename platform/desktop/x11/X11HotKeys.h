// Global hot keys as passive key grabs on the root window, and the active keyboard grab of a
// HUD. Key presses and releases of both arrive here as core key events.
#pragma once

#include <map>
#include <set>

#include "desktop/Desktop.h"
#include "desktop/HotKeyTable.h"
#include "desktop/x11/XkbKeyboard.h"

namespace qvdesktop::x11 {

class X11HotKeys : public HotKeys {
 public:
  X11HotKeys(X11Connection& inConnection, XkbKeyboard& inKeyboard);
  ~X11HotKeys() override;

  HotKeyGrab Grab(uint16_t inMacKey, uint32_t inModifiers, std::function<void(bool inPressed)> inHandler) override;
  void Ungrab(HotKeyId inId) override;
  GrabStatus GrabKeyboard(std::function<void(const KeyEvent&)> inHandler) override;
  void UngrabKeyboard() override;
  std::string WindowManagerName() override;

 private:
  // The passive grabs behind one hot key.
  struct KeyGrab {
    uint16_t macKey = 0;
    uint32_t modifiers = 0;
    xcb_keycode_t keycode = 0;
    uint16_t mask = 0;
    uint16_t locks = 0;  // the lock modifiers it was grabbed under
    bool grabbed = false;
  };

  static std::vector<uint16_t> LockCombinations(uint16_t inLocks);
  GrabStatus GrabPassive(KeyGrab& ioGrab);
  void UngrabPassive(KeyGrab& ioGrab);
  void ReleaseLockCombinations(const KeyGrab& inGrab);
  void Regrab();
  void HandleEvent(const xcb_generic_event_t* inEvent);
  void DispatchToKeyboardGrab(const xcb_key_press_event_t* inEvent, bool inPress);

  X11Connection& mConnection;
  XkbKeyboard& mKeyboard;
  HotKeyTable mTable;
  std::map<HotKeyId, KeyGrab> mGrabs;
  std::function<void(const KeyEvent&)> mKeyboardHandler;
  std::set<xcb_keycode_t> mKeyboardDown;
  Subscription mEventSubscription;
  Subscription mKeymapSubscription;
};

}  // namespace qvdesktop::x11
