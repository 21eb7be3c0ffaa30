#include "desktop/sim/SimInput.h"

#include <algorithm>

#include "desktop/MacKeyCodes.h"
#include "desktop/SafeCall.h"

namespace qvdesktop::sim {

namespace {

constexpr uint16_t kMacRightCommand = 54, kMacRightShift = 60, kMacRightControl = 62;

bool HasKey(uint16_t inMacKey) { return EvdevCodeForMacKey(inMacKey).has_value(); }

// Right command to function: the keys that set a modifier, caps lock among them.
bool IsModifierKey(uint16_t inMacKey) { return inMacKey >= 54 && inMacKey <= 63; }

}  // namespace

SimInput::SimInput(SimContext& inContext, SimWindowSystem& inWindows) : mContext(inContext), mWindows(inWindows) {}

char32_t SimInput::Character(uint16_t inMacKey, uint32_t inModifiers) {
  return SimCharacter(*mKeymap, inMacKey, inModifiers & kModifierShift, inModifiers & kModifierControl,
                      inModifiers & kModifierOption, false);
}

char32_t SimInput::DeadKeyAccent(uint16_t inMacKey, uint32_t inModifiers) {
  return SimDeadKeyAccent(*mKeymap, inMacKey, inModifiers & kModifierShift, inModifiers & kModifierOption);
}

DeadKeyFinish SimInput::FinishOfDeadKey(uint16_t inMacKey, uint32_t inModifiers) {
  return SimFinishOfDeadKey(*mKeymap, inMacKey, inModifiers & kModifierShift, inModifiers & kModifierOption);
}

uint16_t SimInput::LevelThreeKey() { return mKeymap->levelThreeKey; }

KeyboardLayout SimInput::Layout() { return mKeymap->layout; }

void SimInput::SetLayout(const SimKeymap& inKeymap) {
  mContext.Later([this, keymap = &inKeymap] {
    mKeymap = keymap;
    mLayoutObservers.Notify();
  });
}

std::vector<uint16_t> SimInput::PressedKeys() {
  if (!mContext.IsConnected()) return {};
  return {mPressed.begin(), mPressed.end()};
}

std::optional<std::vector<uint16_t>> SimInput::KeysHeldByUser() {
  if (!mContext.IsConnected()) return std::nullopt;
  return std::vector<uint16_t>(mHeldByUser.begin(), mHeldByUser.end());
}

bool SimInput::LevelThreeHeld() const { return mPressed.contains(mKeymap->levelThreeKey); }

// Like the X server with these layouts: the right option key is option unless it selects the
// third level.
uint32_t SimInput::ModifiersOf(const std::set<uint16_t>& inKeys, bool inCapsLock) const {
  uint32_t modifiers = inCapsLock ? kModifierCapsLock : 0;
  if (inKeys.contains(kMacKeyShift) || inKeys.contains(kMacRightShift)) modifiers |= kModifierShift;
  if (inKeys.contains(kMacKeyControl) || inKeys.contains(kMacRightControl)) modifiers |= kModifierControl;
  if (inKeys.contains(kMacKeyCommand) || inKeys.contains(kMacRightCommand)) modifiers |= kModifierCommand;
  if (inKeys.contains(kMacKeyOption) || (inKeys.contains(kMacKeyRightOption) && mKeymap->levelThreeKey != kMacKeyRightOption))
    modifiers |= kModifierOption;
  return modifiers;
}

uint32_t SimInput::Modifiers() {
  if (!mContext.IsConnected()) return 0;
  return ModifiersOf(mPressed, mCapsLock);
}

void SimInput::Apply(uint16_t inMacKey, bool inDown) {
  const uint32_t before = ModifiersOf(mPressed, mCapsLock);
  const bool repeat = inDown && mPressed.contains(inMacKey);
  const char32_t character =
      inDown ? SimCharacter(*mKeymap, inMacKey, before & kModifierShift, before & kModifierControl, LevelThreeHeld(),
                            mCapsLock)
             : 0;
  const char32_t ignoringModifiers = inDown ? Character(inMacKey, before & kModifierShift) : 0;
  if (inDown) {
    mPressed.insert(inMacKey);
    if (inMacKey == kMacKeyCapsLock && !repeat) mCapsLock = !mCapsLock;
  } else {
    mPressed.erase(inMacKey);
  }
  const uint32_t after = ModifiersOf(mPressed, mCapsLock);
  mContext.Later([=, this] { Deliver(inMacKey, inDown, repeat, before, after, character, ignoringModifiers); });
}

void SimInput::Deliver(uint16_t inMacKey, bool inDown, bool inRepeat, uint32_t inBefore, uint32_t inAfter,
                       char32_t inCharacter, char32_t inIgnoringModifiers) {
  InputEvent raw;
  raw.kind = inDown ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
  raw.macKey = inMacKey;
  raw.repeat = inRepeat;
  raw.modifiers = inBefore;
  mMonitors.Notify(raw);

  KeyboardGrabRouter::Key key;
  key.macKey = inMacKey;
  key.down = inDown;
  key.modifiersBefore = inBefore;
  key.modifiersAfter = inAfter;
  key.modifierKey = IsModifierKey(inMacKey);
  key.character = inCharacter;
  key.characterIgnoringModifiers = inIgnoringModifiers;
  if (mGrabRouter.Route(key)) return;
  mWindows.DeliverKey({inMacKey, inDown, inBefore, inCharacter});
}

void SimInput::TypeKey(uint16_t inMacKey, uint32_t inModifiers) {
  std::vector<uint16_t> keys;
  if (inModifiers & kModifierShift) keys.push_back(kMacKeyShift);
  if (inModifiers & kModifierControl) keys.push_back(kMacKeyControl);
  if (inModifiers & kModifierOption) keys.push_back(kMacKeyOption);
  if (inModifiers & kModifierCommand) keys.push_back(kMacKeyCommand);
  for (uint16_t key : keys) PressKey(key);
  PressKey(inMacKey);
  ReleaseKey(inMacKey);
  for (uint16_t key : keys) ReleaseKey(key);
}

bool SimInput::PostKey(uint16_t inMacKey, bool inDown) {
  if (!mContext.IsConnected() || !HasKey(inMacKey)) return false;
  SimLogEntry entry(SimLogEntry::Kind::Key);
  entry.macKey = inMacKey;
  entry.down = inDown;
  mContext.Record(entry);
  Apply(inMacKey, inDown);
  return true;
}

void SimInput::Click(int inButton, Point inPoint) {
  mPointer = inPoint;
  mContext.Later([this, inButton, inPoint] {
    InputEvent raw;
    raw.kind = InputEvent::Kind::ButtonDown;
    raw.button = inButton;
    raw.modifiers = ModifiersOf(mPressed, mCapsLock);
    mMonitors.Notify(raw);
    mWindows.DeliverClick(inButton, inPoint);
  });
}

bool SimInput::PostButton(int inButton, bool inDown) {
  if (!mContext.IsConnected() || inButton < 1 || inButton > 255) return false;
  SimLogEntry entry(SimLogEntry::Kind::Button);
  entry.number = inButton;
  entry.down = inDown;
  mContext.Record(entry);
  if (inDown) Click(inButton, mPointer);
  return true;
}

bool SimInput::WarpPointer(Point inPoint) {
  if (!mContext.IsConnected()) return false;
  SimLogEntry entry(SimLogEntry::Kind::Warp);
  entry.origin = inPoint;
  mContext.Record(entry);
  mPointer = inPoint;
  return true;
}

std::optional<Point> SimInput::PointerPosition() {
  if (!mContext.IsConnected()) return std::nullopt;
  return mPointer;
}

bool SimInput::PostSystemKey(SystemKey inKey) {
  if (!mContext.IsConnected()) return false;
  SimLogEntry entry(SimLogEntry::Kind::SystemKey);
  entry.number = static_cast<int>(inKey);
  mContext.Record(entry);
  return true;
}

void SimInput::HoldGrabElsewhere(uint16_t inMacKey, uint32_t inModifiers, bool inHeld) {
  auto combination = std::make_pair(inMacKey, inModifiers & HotKeyTable::kModifierMask);
  if (inHeld)
    mHeldElsewhere.insert(combination);
  else
    mHeldElsewhere.erase(combination);
}

HotKeyGrab SimInput::Grab(uint16_t inMacKey, uint32_t inModifiers, std::function<void(bool)> inHandler) {
  inModifiers &= HotKeyTable::kModifierMask;
  if (!mContext.IsConnected()) return {GrabStatus::NotConnected, 0};
  if (mHotKeys.Contains(inMacKey, inModifiers)) return {GrabStatus::AlreadyRegistered, 0};
  if (!HasKey(inMacKey)) return {GrabStatus::NoSuchKey, 0};
  if (mHeldElsewhere.contains({inMacKey, inModifiers})) return {GrabStatus::HeldByOtherClient, 0};
  return {GrabStatus::Ok, mHotKeys.Add(inMacKey, inModifiers, std::move(inHandler))};
}

void SimInput::Ungrab(HotKeyId inId) { mHotKeys.Remove(inId); }

GrabStatus SimInput::GrabKeyboard(WindowId inWindow, uint32_t, uint32_t inHeldModifiers,
                                  KeyboardGrabHandlers inHandlers) {
  if (!mContext.IsConnected()) return GrabStatus::NotConnected;
  if (mKeyboardRefusal != GrabStatus::Ok) return mKeyboardRefusal;
  mContext.Record(SimLogEntry(SimLogEntry::Kind::GrabKeyboard, inWindow));
  mGrabRouter.Begin(std::move(inHandlers), inHeldModifiers, ModifiersOf(mPressed, mCapsLock));
  // Before any key still on its way, which was delivered a moment after it happened.
  mContext.Later([this] { mGrabRouter.ReportPending(); }, 0);
  return GrabStatus::Ok;
}

void SimInput::UngrabKeyboard() {
  mGrabRouter.End();
  if (mContext.IsConnected()) mContext.Record(SimLogEntry(SimLogEntry::Kind::UngrabKeyboard));
}

}  // namespace qvdesktop::sim
