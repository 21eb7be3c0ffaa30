#include "desktop/KeyboardGrabRouter.h"

#include "desktop/SafeCall.h"

namespace qvdesktop {

void KeyboardGrabRouter::Begin(KeyboardGrabHandlers inHandlers, uint32_t inHeldModifiers, uint32_t inModifiersNow) {
  mHandlers = std::move(inHandlers);
  mActive = true;
  mReported = inHeldModifiers & HotKeyTable::kModifierMask;
  mHeld = inModifiersNow & HotKeyTable::kModifierMask;
  mDown.clear();
}

void KeyboardGrabRouter::End() {
  mActive = false;
  mHandlers = {};
  mDown.clear();
}

void KeyboardGrabRouter::ReportPending() {
  if (!mActive || mHeld == mReported) return;
  mReported = mHeld;
  // The handler may end the grab (and so drop the handlers) while it runs.
  auto handler = mHandlers.modifiersChanged;
  if (handler) SafeCall("keyboard grab modifiers handler", [&] { handler(mReported); });
}

bool KeyboardGrabRouter::Route(const Key& inKey) {
  // A change still to be told comes before any key after it.
  ReportPending();
  if (mHotKeys.Dispatch(inKey.macKey, inKey.down, inKey.modifiersBefore)) return true;
  if (!mActive) return false;
  if (inKey.modifierKey) {
    if (inKey.down) mDown.insert(inKey.macKey); else mDown.erase(inKey.macKey);
    mHeld = inKey.modifiersAfter & HotKeyTable::kModifierMask;
    ReportPending();
    return true;
  }
  // Any other key shows the modifiers as they are, should a change have gone unseen.
  mHeld = inKey.modifiersBefore & HotKeyTable::kModifierMask;
  ReportPending();
  if (!mActive) return true;
  KeyEvent event;
  event.macKey = inKey.macKey;
  event.down = inKey.down;
  if (inKey.down)
    event.repeat = !mDown.insert(inKey.macKey).second;
  else
    mDown.erase(inKey.macKey);
  event.modifiers = inKey.modifiersAfter;
  if (inKey.down) {
    event.character = inKey.character;
    event.characterIgnoringModifiers = inKey.characterIgnoringModifiers;
  }
  auto handler = mHandlers.key;
  if (handler) SafeCall("keyboard grab handler", [&] { handler(event); });
  return true;
}

}  // namespace qvdesktop
