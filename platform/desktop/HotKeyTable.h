// The hot keys of a backend in Mac terms, and the one rule for dispatching a key to them: a press
// of the exact combination calls the handler with true, presses while it is down are auto-repeat
// and go nowhere, and the key's release calls it with false whatever modifiers are left.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "desktop/Desktop.h"
#include "desktop/MacKeyCodes.h"

namespace qvdesktop {

class HotKeyTable {
 public:
  // The modifiers a hot key is made of; caps lock is no part of it.
  static constexpr uint32_t kModifierMask = kModifierCommand | kModifierShift | kModifierOption | kModifierControl;

  bool Contains(uint16_t inMacKey, uint32_t inModifiers) const;
  HotKeyId Add(uint16_t inMacKey, uint32_t inModifiers, std::function<void(bool)> inHandler);
  bool Remove(HotKeyId inId);
  // A hot key whose grab is lost stays registered but takes no keys.
  void SetActive(HotKeyId inId, bool inActive);
  // After the keyboard changed under them, no hot key counts as held.
  void ForgetHeld();

  // True when the key belonged to a hot key (its handler was called, or it was a repeat).
  bool Dispatch(uint16_t inMacKey, bool inDown, uint32_t inModifiersBefore);

 private:
  struct Entry {
    HotKeyId id = 0;
    uint16_t macKey = 0;
    uint32_t modifiers = 0;
    std::function<void(bool)> handler;
    bool down = false;
    bool active = true;
  };
  std::vector<Entry> mEntries;
  HotKeyId mLastId = 0;
};

}  // namespace qvdesktop
