// The keyboard and the pointer of the simulated desktop: the layout, the keys down, posting,
// hot keys, the keyboard grab and the key monitor. Keys pressed or posted change the key state
// at once (as the server does when it takes a request) and are delivered a moment later: first
// to the monitor, then through the grab router (a hot key that matches, else the keyboard grab),
// else to the active window.
#pragma once

#include <set>

#include "desktop/Desktop.h"
#include "desktop/HotKeyTable.h"
#include "desktop/KeyboardGrabRouter.h"
#include "desktop/sim/SimContext.h"
#include "desktop/sim/SimKeymaps.h"
#include "desktop/sim/SimWindowSystem.h"

namespace qvdesktop::sim {

class SimInput : public Keyboard, public InputPoster, public HotKeys, public KeyMonitor {
 public:
  SimInput(SimContext& inContext, SimWindowSystem& inWindows);

  // Keyboard
  char32_t Character(uint16_t inMacKey, uint32_t inModifiers) override;
  char32_t DeadKeyAccent(uint16_t inMacKey, uint32_t inModifiers) override;
  DeadKeyFinish FinishOfDeadKey(uint16_t inMacKey, uint32_t inModifiers) override;
  uint16_t LevelThreeKey() override;
  KeyboardLayout Layout() override;
  Subscription ObserveLayout(std::function<void()> inChanged) override { return mLayoutObservers.Add(std::move(inChanged)); }
  std::vector<uint16_t> PressedKeys() override;
  std::optional<std::vector<uint16_t>> KeysHeldByUser() override;
  uint32_t Modifiers() override;
  KeyRepeat Repeat() override { return mRepeat; }

  // InputPoster
  bool PostKey(uint16_t inMacKey, bool inDown) override;
  bool PostButton(int inButton, bool inDown) override;
  bool WarpPointer(Point inPoint) override;
  std::optional<Point> PointerPosition() override;
  bool PostSystemKey(SystemKey inKey) override;

  // HotKeys
  HotKeyGrab Grab(uint16_t inMacKey, uint32_t inModifiers, std::function<void(bool inPressed)> inHandler) override;
  void Ungrab(HotKeyId inId) override;
  GrabStatus GrabKeyboard(WindowId inWindow, uint32_t inTime, uint32_t inHeldModifiers,
                          KeyboardGrabHandlers inHandlers) override;
  void UngrabKeyboard() override;
  std::string WindowManagerName() override { return mWindowManagerName; }
  bool KeyboardHeldByOtherClient() override { return mKeyboardRefusal != GrabStatus::Ok; }

  // KeyMonitor
  Subscription Monitor(std::function<void(const InputEvent&)> inObserver) override {
    return mMonitors.Add(std::move(inObserver));
  }

  // What the user does, for tests.
  void PressKey(uint16_t inMacKey) {
    mHeldByUser.insert(inMacKey);
    Apply(inMacKey, true);
  }
  void ReleaseKey(uint16_t inMacKey) {
    mHeldByUser.erase(inMacKey);
    Apply(inMacKey, false);
  }
  // Presses the modifiers' keys, the key, and releases them all again.
  void TypeKey(uint16_t inMacKey, uint32_t inModifiers = 0);
  void Click(int inButton, Point inPoint);
  void SetLayout(const SimKeymap& inKeymap);
  void SetRepeat(KeyRepeat inRepeat) { mRepeat = inRepeat; }
  // Another program holds this combination (or, with no key, the whole keyboard).
  void HoldGrabElsewhere(uint16_t inMacKey, uint32_t inModifiers, bool inHeld);
  void HoldKeyboardElsewhere(bool inHeld) { mKeyboardRefusal = inHeld ? GrabStatus::HeldByOtherClient : GrabStatus::Ok; }
  // Another program's grab has frozen the keyboard.
  void FreezeKeyboardElsewhere(bool inFrozen) { mKeyboardRefusal = inFrozen ? GrabStatus::Frozen : GrabStatus::Ok; }
  void SetWindowManagerName(std::string inName) { mWindowManagerName = std::move(inName); }

 private:
  void Apply(uint16_t inMacKey, bool inDown);
  void Deliver(uint16_t inMacKey, bool inDown, bool inRepeat, uint32_t inBefore, uint32_t inAfter, char32_t inCharacter,
               char32_t inIgnoringModifiers);
  uint32_t ModifiersOf(const std::set<uint16_t>& inKeys, bool inCapsLock) const;
  bool LevelThreeHeld() const;

  SimContext& mContext;
  SimWindowSystem& mWindows;
  const SimKeymap* mKeymap = &UsKeymap();
  std::set<uint16_t> mPressed;
  std::set<uint16_t> mHeldByUser;  // the keyboard's own state: posted keys do not change it
  bool mCapsLock = false;
  Point mPointer{0, 0};
  KeyRepeat mRepeat;
  HotKeyTable mHotKeys;
  std::set<std::pair<uint16_t, uint32_t>> mHeldElsewhere;
  GrabStatus mKeyboardRefusal = GrabStatus::Ok;
  std::string mWindowManagerName;
  KeyboardGrabRouter mGrabRouter{mHotKeys};
  ObserverList<> mLayoutObservers;
  ObserverList<InputEvent> mMonitors;
};

}  // namespace qvdesktop::sim
