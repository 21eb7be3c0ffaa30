// The keyboard through XKB: the keymap and its state (followed through XKB events, layout
// switches included), the modifier mapping behind Carbon modifiers (command = the modifier Super
// is on, option = Alt's), characters of keys, the keys down and the repeat rate.
#pragma once

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

#include <QObject>
#include <array>
#include <map>
#include <memory>

#include "desktop/Desktop.h"
#include "desktop/x11/X11Connection.h"

namespace qvdesktop::x11 {

class XkbKeyboard : public QObject, public Keyboard {
 public:
  static std::unique_ptr<XkbKeyboard> Create(X11Connection& inConnection, std::string& outError);
  ~XkbKeyboard() override;

  char32_t Character(uint16_t inMacKey, uint32_t inModifiers) override;
  char32_t DeadKeyAccent(uint16_t inMacKey, uint32_t inModifiers) override;
  DeadKeyFinish FinishOfDeadKey(uint16_t inMacKey, uint32_t inModifiers) override;
  uint16_t LevelThreeKey() override;
  KeyboardLayout Layout() override;
  Subscription ObserveLayout(std::function<void()> inChanged) override { return mLayoutObservers.Add(std::move(inChanged)); }
  std::vector<uint16_t> PressedKeys() override;
  std::optional<std::vector<uint16_t>> KeysHeldByUser() override;
  uint32_t Modifiers() override;
  KeyRepeat Repeat() override;

  // For the grabs, the poster and the monitor of this backend.
  xcb_keycode_t KeycodeForMacKey(uint16_t inMacKey) const;
  uint16_t MacKeyForKeycode(xcb_keycode_t inKeycode) const;
  uint16_t XMaskForModifiers(uint32_t inModifiers) const;
  uint32_t ModifiersForXMask(uint16_t inMask) const;
  // Caps Lock and every modifier that a lock key of the keymap sets (Num Lock, Scroll Lock...).
  uint16_t LockMasks() const { return mLockMasks; }
  // The modifier bit a key sets, 0 for keys that are no modifier.
  uint16_t XMaskOfKeycode(xcb_keycode_t inKeycode) const;
  char32_t CharacterForEvent(xcb_keycode_t inKeycode, uint16_t inState) const;
  // From the last state event, without asking the server.
  uint32_t CurrentModifiers() const;
  // After the keymap was read again (key codes and modifier bits may have moved).
  Subscription ObserveKeymap(std::function<void()> inChanged) { return mKeymapObservers.Add(std::move(inChanged)); }

 private:
  XkbKeyboard(X11Connection& inConnection, int32_t inDevice, uint8_t inFirstEvent);
  enum class KeymapLoad { Changed, Unchanged, Failed };
  KeymapLoad LoadKeymap();
  void ReadModifierMapping();
  void ReadLayoutNames();
  void HandleEvent(const xcb_generic_event_t* inEvent);
  void ScheduleReload();
  xkb_state* ScratchState(uint32_t inModifiers);
  void DropScratchStates();
  xcb_keycode_t KeycodeWithSym(xkb_keysym_t inSym, xcb_keycode_t inPreferred) const;

  X11Connection& mConnection;
  int32_t mDevice;
  uint8_t mFirstEvent;
  xkb_context* mContext = nullptr;
  xkb_keymap* mKeymap = nullptr;
  xkb_state* mState = nullptr;
  xkb_compose_table* mComposeRules = nullptr;  // read on first use
  bool mComposeRulesRead = false;
  std::map<uint32_t, xkb_state*> mScratch;  // by modifier combination, for Character
  uint16_t mCommandMask = XCB_MOD_MASK_4;
  uint16_t mOptionMask = XCB_MOD_MASK_1;
  uint16_t mNumLockMask = XCB_MOD_MASK_2;
  uint16_t mLockMasks = XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2;
  std::array<uint16_t, 256> mKeycodeMasks{};
  std::string mKeymapText;
  std::vector<std::string> mLayoutIds;  // per group, from _XKB_RULES_NAMES
  bool mReloadScheduled = false;
  Subscription mEventSubscription;
  ObserverList<> mLayoutObservers;
  ObserverList<> mKeymapObservers;
};

}  // namespace qvdesktop::x11
