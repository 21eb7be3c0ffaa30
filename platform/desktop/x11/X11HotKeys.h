// Global hot keys as passive key grabs on the root window, and the active keyboard and pointer
// grab of a HUD. Key presses and releases of both arrive here as core key events and go on
// through the grab router.
#pragma once

#include <map>
#include <memory>

#include "desktop/Desktop.h"
#include "desktop/HotKeyTable.h"
#include "desktop/KeyboardGrabRouter.h"
#include "desktop/x11/HudPointerGrab.h"
#include "desktop/x11/XkbKeyboard.h"

namespace qvdesktop::x11 {

class X11HotKeys : public HotKeys {
 public:
  X11HotKeys(X11Connection& inConnection, XkbKeyboard& inKeyboard);
  ~X11HotKeys() override;

  HotKeyGrab Grab(uint16_t inMacKey, uint32_t inModifiers, std::function<void(bool inPressed)> inHandler) override;
  void Ungrab(HotKeyId inId) override;
  GrabStatus GrabKeyboard(WindowId inWindow, uint32_t inTime, uint32_t inHeldModifiers,
                          KeyboardGrabHandlers inHandlers) override;
  void UngrabKeyboard() override;
  bool KeyboardHeldByOtherClient() override;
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
  KeyboardGrabRouter::Key KeyOfEvent(const xcb_key_press_event_t* inEvent, bool inPress) const;

  X11Connection& mConnection;
  XkbKeyboard& mKeyboard;
  HotKeyTable mTable;
  std::map<HotKeyId, KeyGrab> mGrabs;
  KeyboardGrabRouter mGrabRouter{mTable};
  HudPointerGrab mPointerGrab{mConnection};
  bool mKeyboardGrabbed = false;
  // Calls queued on the event loop find out through it whether this object is still there.
  std::shared_ptr<int> mAlive = std::make_shared<int>(0);
  Subscription mEventSubscription;
  Subscription mKeymapSubscription;
};

}  // namespace qvdesktop::x11
