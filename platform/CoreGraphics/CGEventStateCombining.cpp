#include "CoreGraphics/CGEventStateCombining.h"

#include <algorithm>

#include "desktop/Desktop.h"

namespace {

// The modifier keys of both hands (Caps Lock, a lock and not a held key, is left alone) and the
// function key.
bool IsHeldModifierKey(CGKeyCode inKey) { return inKey >= 54 && inKey <= 63 && inKey != 57; }

// The user's modifier keys taken up while combining is off, in the order they were found.
std::vector<CGKeyCode> gSuspendedKeys;
bool gCombiningOff = false;

}  // namespace

CGError CGEnableEventStateCombining(boolean_t inDoStateCombining) {
  qvdesktop::Desktop* desktop = qvdesktop::CurrentDesktop();
  if (!desktop) return kCGErrorCannotComplete;
  qvdesktop::InputPoster& poster = desktop->GetInputPoster();
  if (!inDoStateCombining) {
    if (gCombiningOff) return kCGErrorSuccess;
    gCombiningOff = true;
    bool posted = true;
    for (CGKeyCode key : qvcg::KeysDown()) {
      if (!IsHeldModifierKey(key)) continue;
      gSuspendedKeys.push_back(key);
      posted = poster.PostKey(key, false) && posted;
    }
    return posted ? kCGErrorSuccess : kCGErrorCannotComplete;
  }
  if (!gCombiningOff) return kCGErrorSuccess;
  gCombiningOff = false;
  // Only what the user still holds goes down again: a key let go meanwhile would stay down.
  const std::optional<std::vector<uint16_t>> held = desktop->GetKeyboard().KeysHeldByUser();
  bool posted = true;
  for (CGKeyCode key : gSuspendedKeys)
    if (!held || std::find(held->begin(), held->end(), key) != held->end()) posted = poster.PostKey(key, true) && posted;
  gSuspendedKeys.clear();
  return posted ? kCGErrorSuccess : kCGErrorCannotComplete;
}

namespace qvcg {

bool ForgetSuspendedKey(CGKeyCode inKey) {
  auto found = std::find(gSuspendedKeys.begin(), gSuspendedKeys.end(), inKey);
  if (found == gSuspendedKeys.end()) return false;
  gSuspendedKeys.erase(found);
  return true;
}

}  // namespace qvcg
