#include "desktop/x11/X11HotKeys.h"

#include "desktop/x11/EwmhProperties.h"
#include "desktop/MacKeyCodes.h"
#include "desktop/SafeCall.h"

namespace qvdesktop::x11 {

namespace {

constexpr uint8_t kBadAccess = 10;
constexpr uint16_t kModifierBits = 0xff;

}  // namespace

X11HotKeys::X11HotKeys(X11Connection& inConnection, XkbKeyboard& inKeyboard)
    : mConnection(inConnection), mKeyboard(inKeyboard) {
  mEventSubscription = mConnection.ObserveEvents([this](const xcb_generic_event_t* e) { HandleEvent(e); });
  mKeymapSubscription = mKeyboard.ObserveKeymap([this] { Regrab(); });
}

X11HotKeys::~X11HotKeys() {
  for (auto& [id, grab] : mGrabs) UngrabPassive(grab);
  if (mKeyboardGrabbed) UngrabKeyboard();
}

// One grab per combination of the lock modifiers, so that no lock that is on kills a hot key.
std::vector<uint16_t> X11HotKeys::LockCombinations(uint16_t inLocks) {
  std::vector<uint16_t> combinations;
  for (uint16_t subset = inLocks;; subset = static_cast<uint16_t>((subset - 1) & inLocks)) {
    combinations.push_back(subset);
    if (!subset) break;
  }
  return combinations;
}

GrabStatus X11HotKeys::GrabPassive(KeyGrab& ioEntry) {
  ioEntry.locks = mKeyboard.LockMasks();
  const std::vector<uint16_t> locks = LockCombinations(ioEntry.locks);
  std::vector<xcb_void_cookie_t> cookies;
  for (uint16_t lock : locks)
    cookies.push_back(xcb_grab_key_checked(mConnection.Raw(), 0, mConnection.Root(), ioEntry.mask | lock,
                                           ioEntry.keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
  GrabStatus status = GrabStatus::Ok;
  uint8_t error = 0;
  if (!mConnection.Check(cookies, "GrabKey", &error)) {
    status = !mConnection.IsUsable() ? GrabStatus::NotConnected
             : error == kBadAccess   ? GrabStatus::HeldByOtherClient
                                     : GrabStatus::Failed;
  }
  ioEntry.grabbed = status == GrabStatus::Ok;
  // Whatever part was granted is given back: a hot key works for every lock state or not at all.
  if (!ioEntry.grabbed) ReleaseLockCombinations(ioEntry);
  return status;
}

void X11HotKeys::UngrabPassive(KeyGrab& ioEntry) {
  if (!ioEntry.grabbed || !mConnection.IsUsable()) return;
  ReleaseLockCombinations(ioEntry);
  ioEntry.grabbed = false;
}

// The combinations it was grabbed with: the locks may have moved since.
void X11HotKeys::ReleaseLockCombinations(const KeyGrab& inEntry) {
  for (uint16_t lock : LockCombinations(inEntry.locks))
    xcb_ungrab_key(mConnection.Raw(), inEntry.keycode, mConnection.Root(), inEntry.mask | lock);
  mConnection.Flush();
}

HotKeyGrab X11HotKeys::Grab(uint16_t inMacKey, uint32_t inModifiers, std::function<void(bool)> inHandler) {
  inModifiers &= HotKeyTable::kModifierMask;
  if (!mConnection.IsUsable()) return {GrabStatus::NotConnected, 0};
  if (mTable.Contains(inMacKey, inModifiers)) return {GrabStatus::AlreadyRegistered, 0};
  KeyGrab grab{inMacKey, inModifiers, mKeyboard.KeycodeForMacKey(inMacKey), mKeyboard.XMaskForModifiers(inModifiers)};
  if (!grab.keycode) return {GrabStatus::NoSuchKey, 0};
  GrabStatus status = GrabPassive(grab);
  if (status != GrabStatus::Ok) {
    qCWarning(lcDesktop, "hot key %u with modifiers 0x%x: %s", inMacKey, inModifiers, GrabStatusName(status));
    return {status, 0};
  }
  HotKeyId id = mTable.Add(inMacKey, inModifiers, std::move(inHandler));
  mGrabs.emplace(id, grab);
  return {GrabStatus::Ok, id};
}

void X11HotKeys::Ungrab(HotKeyId inId) {
  auto found = mGrabs.find(inId);
  if (found == mGrabs.end()) return;
  UngrabPassive(found->second);
  mGrabs.erase(found);
  mTable.Remove(inId);
}

// Key codes, modifier bits and the lock modifiers may have moved with the new keymap.
void X11HotKeys::Regrab() {
  for (auto& [id, grab] : mGrabs) {
    xcb_keycode_t keycode = mKeyboard.KeycodeForMacKey(grab.macKey);
    uint16_t mask = mKeyboard.XMaskForModifiers(grab.modifiers);
    if (grab.grabbed && keycode == grab.keycode && mask == grab.mask && grab.locks == mKeyboard.LockMasks()) continue;
    UngrabPassive(grab);
    grab.keycode = keycode;
    grab.mask = mask;
    GrabStatus status = keycode ? GrabPassive(grab) : GrabStatus::NoSuchKey;
    mTable.SetActive(id, status == GrabStatus::Ok);
    if (status != GrabStatus::Ok)
      qCWarning(lcDesktop, "hot key %u with modifiers 0x%x after the keymap changed: %s", grab.macKey, grab.modifiers,
                GrabStatusName(status));
  }
}

bool X11HotKeys::KeyboardHeldByOtherClient() {
  if (!mConnection.IsUsable() || mKeyboardGrabbed) return false;
  // The server says who holds the keyboard only by refusing it. The grab is asked for on our
  // helper window, which is never mapped: the server answers "already grabbed" while another
  // client holds the keyboard and "not viewable" otherwise, so the focused window never loses
  // its keys to this question. A grab that does succeed is let go at once.
  auto cookie = xcb_grab_keyboard(mConnection.Raw(), 1, mConnection.HelperWindow(), XCB_CURRENT_TIME,
                                  XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
  auto reply = mConnection.Wait<xcb_grab_keyboard_reply_t>(cookie.sequence, "GrabKeyboard");
  if (!reply) return false;
  if (reply->status == XCB_GRAB_STATUS_SUCCESS) {
    xcb_ungrab_keyboard(mConnection.Raw(), XCB_CURRENT_TIME);
    mConnection.Flush();
    return false;
  }
  return reply->status == XCB_GRAB_STATUS_ALREADY_GRABBED || reply->status == XCB_GRAB_STATUS_FROZEN;
}

GrabStatus X11HotKeys::GrabKeyboard(WindowId inWindow, uint32_t inTime, uint32_t inHeldModifiers,
                                     KeyboardGrabHandlers inHandlers) {
  if (!mConnection.IsUsable()) return GrabStatus::NotConnected;
  if (mKeyboardGrabbed) UngrabKeyboard();
  // Not the owner's events: every key comes here, whichever of our windows it is over. Both
  // grabs are asked for before either answer is awaited: one round trip, not two.
  auto cookie = xcb_grab_keyboard(mConnection.Raw(), 0, inWindow, inTime, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
  mConnection.Flush();
  const HudPointerGrab::Request pointer = mPointerGrab.Ask(inWindow, inTime);
  auto reply = mConnection.Wait<xcb_grab_keyboard_reply_t>(cookie.sequence, "GrabKeyboard");
  GrabStatus status = reply ? HudPointerGrab::StatusOfReply(reply->status)
                            : (mConnection.IsUsable() ? GrabStatus::Failed : GrabStatus::NotConnected);
  if (status == GrabStatus::Ok) {
    status = mPointerGrab.Await(pointer);
  } else {
    mPointerGrab.Abandon(pointer);
    if (!reply) return status;
  }
  if (status != GrabStatus::Ok) {
    // Both or neither: a HUD without the pointer could not tell a click elsewhere.
    if (reply->status == XCB_GRAB_STATUS_SUCCESS) {
      xcb_ungrab_keyboard(mConnection.Raw(), XCB_CURRENT_TIME);
      mConnection.Flush();
    }
    qCWarning(lcDesktop, "keyboard and pointer grab for window 0x%x: %s", inWindow, GrabStatusName(status));
    return status;
  }
  mKeyboardGrabbed = true;
  // The user may have let go of the modifiers before the grab; the server's key state says.
  mGrabRouter.Begin(std::move(inHandlers), inHeldModifiers, mKeyboard.Modifiers());
  std::weak_ptr<int> alive = mAlive;
  QMetaObject::invokeMethod(&mConnection, [this, alive] {
    if (!alive.expired()) mGrabRouter.ReportPending();
  }, Qt::QueuedConnection);
  return GrabStatus::Ok;
}

void X11HotKeys::UngrabKeyboard() {
  mGrabRouter.End();
  const bool grabbed = mKeyboardGrabbed;
  mKeyboardGrabbed = false;
  mPointerGrab.Release();
  if (!grabbed || !mConnection.IsUsable()) return;
  xcb_ungrab_keyboard(mConnection.Raw(), XCB_CURRENT_TIME);
  mConnection.Flush();
}

std::string X11HotKeys::WindowManagerName() {
  return mConnection.IsUsable() ? ReadWindowManagerName(mConnection) : std::string();
}

void X11HotKeys::HandleEvent(const xcb_generic_event_t* inEvent) {
  uint8_t type = inEvent->response_type & 0x7f;
  if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) return;
  mGrabRouter.Route(KeyOfEvent(reinterpret_cast<const xcb_key_press_event_t*>(inEvent), type == XCB_KEY_PRESS));
}

KeyboardGrabRouter::Key X11HotKeys::KeyOfEvent(const xcb_key_press_event_t* inEvent, bool inPress) const {
  KeyboardGrabRouter::Key key;
  key.macKey = mKeyboard.MacKeyForKeycode(inEvent->detail);
  key.down = inPress;
  // The lock modifiers are no part of a hot key.
  const uint16_t before = inEvent->state & kModifierBits & static_cast<uint16_t>(~mKeyboard.LockMasks());
  key.modifiersBefore = mKeyboard.ModifiersForXMask(before);
  // The event's state is from before the key; a modifier key changes it.
  uint16_t after = inEvent->state & kModifierBits;
  const uint16_t own = mKeyboard.XMaskOfKeycode(inEvent->detail);
  key.modifierKey = own != 0;
  if (own && !(own & XCB_MOD_MASK_LOCK)) after = inPress ? (after | own) : (after & static_cast<uint16_t>(~own));
  key.modifiersAfter = mKeyboard.ModifiersForXMask(after);
  if (inPress) {
    key.character = mKeyboard.CharacterForEvent(inEvent->detail, inEvent->state);
    key.characterIgnoringModifiers = mKeyboard.Character(key.macKey, key.modifiersBefore & kModifierShift);
  }
  return key;
}

}  // namespace qvdesktop::x11
