#include "desktop/x11/XkbKeyboard.h"

#include "desktop/x11/DeadKeysyms.h"
#include "desktop/x11/DeviceKeyState.h"

#include "desktop/x11/XcbXkb.h"
#include <xkbcommon/xkbcommon-x11.h>

#include <QMetaObject>
#include <cstdlib>
#include <sstream>

#include "desktop/MacKeyCodes.h"
#include "desktop/SafeCall.h"

namespace qvdesktop::x11 {

namespace {

constexpr uint16_t kMapParts = XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS | XCB_XKB_MAP_PART_MODIFIER_MAP |
                               XCB_XKB_MAP_PART_EXPLICIT_COMPONENTS | XCB_XKB_MAP_PART_KEY_ACTIONS |
                               XCB_XKB_MAP_PART_VIRTUAL_MODS | XCB_XKB_MAP_PART_VIRTUAL_MOD_MAP;
constexpr uint16_t kStateParts = XCB_XKB_STATE_PART_MODIFIER_BASE | XCB_XKB_STATE_PART_MODIFIER_LATCH |
                                 XCB_XKB_STATE_PART_MODIFIER_LOCK | XCB_XKB_STATE_PART_GROUP_BASE |
                                 XCB_XKB_STATE_PART_GROUP_LATCH | XCB_XKB_STATE_PART_GROUP_LOCK;

constexpr xcb_keycode_t kLeftShift = 42 + 8;
constexpr xcb_keycode_t kLeftControl = 29 + 8;
constexpr xcb_keycode_t kRightAlt = 100 + 8;

// XKB events share one event code; the kind is in the second byte.
struct XkbAnyEvent {
  uint8_t response_type;
  uint8_t xkbType;
  uint16_t sequence;
  xcb_timestamp_t time;
  uint8_t deviceID;
};

// Keys that stay on once tapped; the modifiers they set are no part of a hot key.
bool IsLockKeysym(xkb_keysym_t inSym) {
  return inSym == XKB_KEY_Caps_Lock || inSym == XKB_KEY_Shift_Lock || inSym == XKB_KEY_Num_Lock ||
         inSym == XKB_KEY_Scroll_Lock || inSym == XKB_KEY_Kana_Lock;
}

}  // namespace

std::unique_ptr<XkbKeyboard> XkbKeyboard::Create(X11Connection& inConnection, std::string& outError) {
  uint16_t major = 0, minor = 0;
  uint8_t firstEvent = 0, firstError = 0;
  if (!xkb_x11_setup_xkb_extension(inConnection.Raw(), XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                   XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, &major, &minor, &firstEvent, &firstError)) {
    outError = "the X server has no usable XKB extension";
    return nullptr;
  }
  int32_t device = xkb_x11_get_core_keyboard_device_id(inConnection.Raw());
  if (device < 0) {
    outError = "the X server names no core keyboard";
    return nullptr;
  }
  std::unique_ptr<XkbKeyboard> self(new XkbKeyboard(inConnection, device, firstEvent));
  if (self->LoadKeymap() == KeymapLoad::Failed) {
    outError = "cannot read the keymap";
    return nullptr;
  }

  xcb_xkb_select_events_details_t details{};
  details.affectNewKeyboard = XCB_XKB_NKN_DETAIL_KEYCODES;
  details.newKeyboardDetails = XCB_XKB_NKN_DETAIL_KEYCODES;
  details.affectState = kStateParts;
  details.stateDetails = kStateParts;
  uint16_t events = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY |
                    XCB_XKB_EVENT_TYPE_STATE_NOTIFY;
  auto cookie = xcb_xkb_select_events_aux_checked(inConnection.Raw(), static_cast<xcb_xkb_device_spec_t>(device),
                                                  events, 0, 0, kMapParts, kMapParts, &details);
  if (!inConnection.Check(cookie, "XkbSelectEvents")) {
    outError = "cannot follow the keyboard state";
    return nullptr;
  }
  // Held keys then repeat as presses without releases in between, so that repeats can be told
  // apart from new presses (hot keys, keyboard grabs).
  auto flags = xcb_xkb_per_client_flags(inConnection.Raw(), XCB_XKB_ID_USE_CORE_KBD,
                                        XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT,
                                        XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT, 0, 0, 0);
  auto flagsReply = inConnection.Wait<xcb_xkb_per_client_flags_reply_t>(flags.sequence, "XkbPerClientFlags");
  if (!flagsReply || !(flagsReply->value & XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT))
    qCWarning(lcDesktop, "the X server does not report auto-repeat detectably");
  return self;
}

XkbKeyboard::XkbKeyboard(X11Connection& inConnection, int32_t inDevice, uint8_t inFirstEvent)
    : mConnection(inConnection), mDevice(inDevice), mFirstEvent(inFirstEvent) {
  mContext = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  mEventSubscription = mConnection.ObserveEvents([this](const xcb_generic_event_t* e) { HandleEvent(e); });
}

XkbKeyboard::~XkbKeyboard() {
  DropScratchStates();
  xkb_compose_table_unref(mComposeRules);
  xkb_state_unref(mState);
  xkb_keymap_unref(mKeymap);
  xkb_context_unref(mContext);
}

XkbKeyboard::KeymapLoad XkbKeyboard::LoadKeymap() {
  xkb_keymap* keymap = xkb_x11_keymap_new_from_device(mContext, mConnection.Raw(), mDevice, XKB_KEYMAP_COMPILE_NO_FLAGS);
  if (!keymap) return KeymapLoad::Failed;
  xkb_state* state = xkb_x11_state_new_from_device(keymap, mConnection.Raw(), mDevice);
  if (!state) {
    xkb_keymap_unref(keymap);
    return KeymapLoad::Failed;
  }
  // The server sends the same keymap again whenever input switches between devices (posted
  // XTest keys, then the real keyboard); only a different one is news.
  char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
  std::string keymapText = text ? text : "";
  std::free(text);
  std::vector<std::string> previousIds = mLayoutIds;
  ReadLayoutNames();
  if (mKeymap && keymapText == mKeymapText && mLayoutIds == previousIds) {
    xkb_state_unref(state);
    xkb_keymap_unref(keymap);
    return KeymapLoad::Unchanged;
  }
  DropScratchStates();
  xkb_state_unref(mState);
  xkb_keymap_unref(mKeymap);
  mKeymap = keymap;
  mState = state;
  mKeymapText = std::move(keymapText);
  ReadModifierMapping();
  return KeymapLoad::Changed;
}

void XkbKeyboard::ReadModifierMapping() {
  mKeycodeMasks.fill(0);
  uint16_t command = 0, option = 0, numLock = 0, locks = 0;
  auto cookie = xcb_get_modifier_mapping(mConnection.Raw());
  auto reply = mConnection.Wait<xcb_get_modifier_mapping_reply_t>(cookie.sequence, "GetModifierMapping");
  if (reply) {
    const xcb_keycode_t* keycodes = xcb_get_modifier_mapping_keycodes(reply.get());
    const int perModifier = reply->keycodes_per_modifier;
    for (int modifier = 0; modifier < 8; ++modifier) {
      const uint16_t mask = static_cast<uint16_t>(1u << modifier);
      for (int k = 0; k < perModifier; ++k) {
        xcb_keycode_t keycode = keycodes[modifier * perModifier + k];
        if (keycode == 0) continue;
        mKeycodeMasks[keycode] |= mask;
        const xkb_keysym_t* syms = nullptr;
        int count = xkb_keymap_key_get_syms_by_level(mKeymap, keycode, 0, 0, &syms);
        for (int s = 0; s < count; ++s) {
          if (syms[s] == XKB_KEY_Super_L || syms[s] == XKB_KEY_Super_R) command |= mask;
          if (syms[s] == XKB_KEY_Alt_L || syms[s] == XKB_KEY_Alt_R || syms[s] == XKB_KEY_Meta_L) option |= mask;
          if (syms[s] == XKB_KEY_Num_Lock) numLock |= mask;
          if (IsLockKeysym(syms[s])) locks |= mask;
        }
      }
    }
  }
  // The usual places when the mapping does not say.
  auto realModifier = [](uint16_t mask, uint16_t fallback) {
    mask &= static_cast<uint16_t>(~(XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_LOCK | XCB_MOD_MASK_CONTROL));
    return mask ? static_cast<uint16_t>(mask & -mask) : fallback;
  };
  mCommandMask = realModifier(command, XCB_MOD_MASK_4);
  mOptionMask = realModifier(option, XCB_MOD_MASK_1);
  mNumLockMask = realModifier(numLock, XCB_MOD_MASK_2);
  // A lock that shares a bit with a modifier of hot keys would make them ignore that modifier.
  locks &= static_cast<uint16_t>(~(XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | mCommandMask | mOptionMask));
  mLockMasks = static_cast<uint16_t>(XCB_MOD_MASK_LOCK | mNumLockMask | locks);
}

void XkbKeyboard::ReadLayoutNames() {
  mLayoutIds.clear();
  auto cookie = xcb_get_property(mConnection.Raw(), 0, mConnection.Root(), mConnection.Atoms().xkbRulesNames,
                                 XCB_ATOM_STRING, 0, 1024);
  auto reply = mConnection.Wait<xcb_get_property_reply_t>(cookie.sequence, "_XKB_RULES_NAMES");
  if (!reply || reply->format != 8) return;
  std::string value(static_cast<const char*>(xcb_get_property_value(reply.get())),
                    static_cast<size_t>(xcb_get_property_value_length(reply.get())));
  std::vector<std::string> parts;  // rules, model, layout, variant, options
  size_t start = 0;
  while (start <= value.size()) {
    size_t nul = value.find('\0', start);
    if (nul == std::string::npos) nul = value.size();
    parts.push_back(value.substr(start, nul - start));
    start = nul + 1;
  }
  parts.resize(5);
  auto split = [](const std::string& text) {
    std::vector<std::string> items;
    std::stringstream stream(text);
    std::string item;
    while (std::getline(stream, item, ',')) items.push_back(item);
    return items;
  };
  std::vector<std::string> layouts = split(parts[2]);
  std::vector<std::string> variants = split(parts[3]);
  for (size_t i = 0; i < layouts.size(); ++i) {
    std::string id = layouts[i];
    if (i < variants.size() && !variants[i].empty()) id += "(" + variants[i] + ")";
    mLayoutIds.push_back(id);
  }
}

void XkbKeyboard::HandleEvent(const xcb_generic_event_t* inEvent) {
  if ((inEvent->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
    auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(inEvent);
    if (notify->window == mConnection.Root() && notify->atom == mConnection.Atoms().xkbRulesNames) ScheduleReload();
    return;
  }
  if ((inEvent->response_type & 0x7f) == XCB_MAPPING_NOTIFY) {
    ScheduleReload();
    return;
  }
  if (inEvent->response_type != mFirstEvent) return;
  auto* any = reinterpret_cast<const XkbAnyEvent*>(inEvent);
  if (any->deviceID != mDevice) return;
  switch (any->xkbType) {
    case XCB_XKB_NEW_KEYBOARD_NOTIFY:
    case XCB_XKB_MAP_NOTIFY:
      ScheduleReload();
      break;
    case XCB_XKB_STATE_NOTIFY: {
      auto* state = reinterpret_cast<const xcb_xkb_state_notify_event_t*>(inEvent);
      xkb_layout_index_t before = xkb_state_serialize_layout(mState, XKB_STATE_LAYOUT_EFFECTIVE);
      xkb_state_update_mask(mState, state->baseMods, state->latchedMods, state->lockedMods,
                            static_cast<xkb_layout_index_t>(state->baseGroup),
                            static_cast<xkb_layout_index_t>(state->latchedGroup), state->lockedGroup);
      if (xkb_state_serialize_layout(mState, XKB_STATE_LAYOUT_EFFECTIVE) != before) {
        DropScratchStates();
        mLayoutObservers.Notify();
      }
      break;
    }
    default:
      break;
  }
}

// setxkbmap brings several events; the keymap is read once for all of them.
void XkbKeyboard::ScheduleReload() {
  if (mReloadScheduled) return;
  mReloadScheduled = true;
  QMetaObject::invokeMethod(this, [this] {
    mReloadScheduled = false;
    if (!mConnection.IsUsable() || LoadKeymap() != KeymapLoad::Changed) return;
    mKeymapObservers.Notify();
    mLayoutObservers.Notify();
  }, Qt::QueuedConnection);
}

void XkbKeyboard::DropScratchStates() {
  for (auto& [modifiers, state] : mScratch) xkb_state_unref(state);
  mScratch.clear();
}

xcb_keycode_t XkbKeyboard::KeycodeWithSym(xkb_keysym_t inSym, xcb_keycode_t inPreferred) const {
  xkb_layout_index_t layout = xkb_state_serialize_layout(mState, XKB_STATE_LAYOUT_EFFECTIVE);
  auto has = [&](xcb_keycode_t keycode) {
    xkb_level_index_t levels = xkb_keymap_num_levels_for_key(mKeymap, keycode, layout);
    for (xkb_level_index_t level = 0; level < levels; ++level) {
      const xkb_keysym_t* syms = nullptr;
      int count = xkb_keymap_key_get_syms_by_level(mKeymap, keycode, layout, level, &syms);
      for (int i = 0; i < count; ++i)
        if (syms[i] == inSym) return true;
    }
    return false;
  };
  if (has(inPreferred)) return inPreferred;
  for (xkb_keycode_t keycode = xkb_keymap_min_keycode(mKeymap); keycode <= xkb_keymap_max_keycode(mKeymap) && keycode < 256;
       ++keycode)
    if (has(static_cast<xcb_keycode_t>(keycode))) return static_cast<xcb_keycode_t>(keycode);
  return 0;
}

// A state of its own per modifier combination: the current layout with the modifier keys of
// that combination held, so that looking up characters never touches the real state. Num Lock
// is on, so that keypad keys give their digits, as the simulated desktop's do.
xkb_state* XkbKeyboard::ScratchState(uint32_t inModifiers) {
  auto found = mScratch.find(inModifiers);
  if (found != mScratch.end()) return found->second;
  xkb_state* state = xkb_state_new(mKeymap);
  xkb_layout_index_t layout = xkb_state_serialize_layout(mState, XKB_STATE_LAYOUT_EFFECTIVE);
  xkb_state_update_mask(state, 0, 0, mNumLockMask, 0, 0, layout);
  auto hold = [&](xcb_keycode_t keycode) {
    if (keycode) xkb_state_update_key(state, keycode, XKB_KEY_DOWN);
  };
  if (inModifiers & kModifierShift) hold(KeycodeWithSym(XKB_KEY_Shift_L, kLeftShift));
  if (inModifiers & kModifierControl) hold(KeycodeWithSym(XKB_KEY_Control_L, kLeftControl));
  if (inModifiers & kModifierOption) hold(KeycodeWithSym(XKB_KEY_ISO_Level3_Shift, kRightAlt));
  mScratch.emplace(inModifiers, state);
  return state;
}

char32_t XkbKeyboard::Character(uint16_t inMacKey, uint32_t inModifiers) {
  xcb_keycode_t keycode = KeycodeForMacKey(inMacKey);
  if (!keycode || !mKeymap) return 0;
  xkb_state* state = ScratchState(inModifiers & (kModifierShift | kModifierControl | kModifierOption));
  return xkb_state_key_get_utf32(state, keycode);
}

char32_t XkbKeyboard::DeadKeyAccent(uint16_t inMacKey, uint32_t inModifiers) {
  xcb_keycode_t keycode = KeycodeForMacKey(inMacKey);
  if (!keycode || !mKeymap) return 0;
  xkb_state* state = ScratchState(inModifiers & (kModifierShift | kModifierControl | kModifierOption));
  return SpacingAccentOfDeadKeysym(xkb_state_key_get_one_sym(state, keycode));
}

DeadKeyFinish XkbKeyboard::FinishOfDeadKey(uint16_t inMacKey, uint32_t inModifiers) {
  xcb_keycode_t keycode = KeycodeForMacKey(inMacKey);
  if (!keycode || !mKeymap) return DeadKeyFinish::None;
  if (!mComposeRulesRead) {
    mComposeRulesRead = true;
    mComposeRules = NewComposeRulesOfLocale(mContext);
  }
  xkb_state* state = ScratchState(inModifiers & (kModifierShift | kModifierControl | kModifierOption));
  return FinishOfDeadKeysym(mComposeRules, xkb_state_key_get_one_sym(state, keycode));
}

uint16_t XkbKeyboard::LevelThreeKey() {
  xcb_keycode_t keycode = KeycodeWithSym(XKB_KEY_ISO_Level3_Shift, kRightAlt);
  return keycode ? MacKeyForKeycode(keycode) : kNoKeyCode;
}

KeyboardLayout XkbKeyboard::Layout() {
  KeyboardLayout layout;
  if (!mKeymap) return layout;
  xkb_layout_index_t group = xkb_state_serialize_layout(mState, XKB_STATE_LAYOUT_EFFECTIVE);
  if (group < mLayoutIds.size()) layout.id = mLayoutIds[group];
  if (const char* name = xkb_keymap_layout_get_name(mKeymap, group)) layout.name = name;
  return layout;
}

std::vector<uint16_t> XkbKeyboard::PressedKeys() {
  std::vector<uint16_t> keys;
  if (!mConnection.IsUsable()) return keys;
  auto cookie = xcb_query_keymap(mConnection.Raw());
  auto reply = mConnection.Wait<xcb_query_keymap_reply_t>(cookie.sequence, "QueryKeymap");
  if (!reply) return keys;
  for (int keycode = 8; keycode < 256; ++keycode) {
    if (!(reply->keys[keycode / 8] & (1 << (keycode % 8)))) continue;
    uint16_t macKey = MacKeyForKeycode(static_cast<xcb_keycode_t>(keycode));
    if (macKey != kNoKeyCode) keys.push_back(macKey);
  }
  return keys;
}

std::optional<std::vector<uint16_t>> XkbKeyboard::KeysHeldByUser() {
  std::optional<std::bitset<256>> held = QueryKeysHeldOnKeyboards(mConnection, static_cast<uint16_t>(mDevice));
  if (!held) return std::nullopt;
  std::vector<uint16_t> keys;
  for (int keycode = 8; keycode < 256; ++keycode) {
    if (!held->test(static_cast<size_t>(keycode))) continue;
    uint16_t macKey = MacKeyForKeycode(static_cast<xcb_keycode_t>(keycode));
    if (macKey != kNoKeyCode) keys.push_back(macKey);
  }
  return keys;
}

uint32_t XkbKeyboard::Modifiers() {
  if (!mConnection.IsUsable()) return 0;
  auto cookie = xcb_xkb_get_state(mConnection.Raw(), XCB_XKB_ID_USE_CORE_KBD);
  auto reply = mConnection.Wait<xcb_xkb_get_state_reply_t>(cookie.sequence, "XkbGetState");
  if (!reply) return CurrentModifiers();
  return ModifiersForXMask(reply->mods);
}

uint32_t XkbKeyboard::CurrentModifiers() const {
  if (!mState) return 0;
  return ModifiersForXMask(static_cast<uint16_t>(xkb_state_serialize_mods(mState, XKB_STATE_MODS_EFFECTIVE) & 0xff));
}

KeyRepeat XkbKeyboard::Repeat() {
  KeyRepeat repeat;
  if (!mConnection.IsUsable()) return repeat;
  auto cookie = xcb_xkb_get_controls(mConnection.Raw(), XCB_XKB_ID_USE_CORE_KBD);
  auto reply = mConnection.Wait<xcb_xkb_get_controls_reply_t>(cookie.sequence, "XkbGetControls");
  if (!reply) return repeat;
  repeat.delay = reply->repeatDelay / 1000.0;
  repeat.interval = reply->repeatInterval / 1000.0;
  return repeat;
}

xcb_keycode_t XkbKeyboard::KeycodeForMacKey(uint16_t inMacKey) const {
  auto evdev = EvdevCodeForMacKey(inMacKey);
  if (!evdev || *evdev + 8 > 255) return 0;
  return static_cast<xcb_keycode_t>(*evdev + 8);
}

uint16_t XkbKeyboard::MacKeyForKeycode(xcb_keycode_t inKeycode) const {
  return inKeycode < 8 ? kNoKeyCode : MacKeyForEvdevCode(static_cast<uint16_t>(inKeycode - 8));
}

uint16_t XkbKeyboard::XMaskForModifiers(uint32_t inModifiers) const {
  uint16_t mask = 0;
  if (inModifiers & kModifierShift) mask |= XCB_MOD_MASK_SHIFT;
  if (inModifiers & kModifierControl) mask |= XCB_MOD_MASK_CONTROL;
  if (inModifiers & kModifierOption) mask |= mOptionMask;
  if (inModifiers & kModifierCommand) mask |= mCommandMask;
  if (inModifiers & kModifierCapsLock) mask |= XCB_MOD_MASK_LOCK;
  return mask;
}

uint32_t XkbKeyboard::ModifiersForXMask(uint16_t inMask) const {
  uint32_t modifiers = 0;
  if (inMask & XCB_MOD_MASK_SHIFT) modifiers |= kModifierShift;
  if (inMask & XCB_MOD_MASK_CONTROL) modifiers |= kModifierControl;
  if (inMask & mOptionMask) modifiers |= kModifierOption;
  if (inMask & mCommandMask) modifiers |= kModifierCommand;
  if (inMask & XCB_MOD_MASK_LOCK) modifiers |= kModifierCapsLock;
  return modifiers;
}

uint16_t XkbKeyboard::XMaskOfKeycode(xcb_keycode_t inKeycode) const { return mKeycodeMasks[inKeycode]; }

char32_t XkbKeyboard::CharacterForEvent(xcb_keycode_t inKeycode, uint16_t inState) const {
  if (!mKeymap) return 0;
  xkb_state* state = xkb_state_new(mKeymap);
  // A core event's state carries the modifiers and, in bits 13 and 14, the group.
  xkb_state_update_mask(state, inState & 0xff, 0, 0, 0, 0, (inState >> 13) & 3);
  char32_t character = xkb_state_key_get_utf32(state, inKeycode);
  xkb_state_unref(state);
  return character;
}

}  // namespace qvdesktop::x11
