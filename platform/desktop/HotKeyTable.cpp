#include "desktop/HotKeyTable.h"

#include <algorithm>

#include "desktop/SafeCall.h"

namespace qvdesktop {

bool HotKeyTable::Contains(uint16_t inMacKey, uint32_t inModifiers) const {
  inModifiers &= kModifierMask;
  return std::any_of(mEntries.begin(), mEntries.end(),
                     [&](const Entry& e) { return e.macKey == inMacKey && e.modifiers == inModifiers; });
}

HotKeyId HotKeyTable::Add(uint16_t inMacKey, uint32_t inModifiers, std::function<void(bool)> inHandler) {
  Entry entry;
  entry.id = ++mLastId;
  entry.macKey = inMacKey;
  entry.modifiers = inModifiers & kModifierMask;
  entry.handler = std::move(inHandler);
  mEntries.push_back(std::move(entry));
  return mLastId;
}

bool HotKeyTable::Remove(HotKeyId inId) {
  return std::erase_if(mEntries, [inId](const Entry& e) { return e.id == inId; }) > 0;
}

void HotKeyTable::SetActive(HotKeyId inId, bool inActive) {
  for (Entry& entry : mEntries)
    if (entry.id == inId) entry.active = inActive, entry.down = false;
}

void HotKeyTable::ForgetHeld() {
  for (Entry& entry : mEntries) entry.down = false;
}

bool HotKeyTable::Dispatch(uint16_t inMacKey, bool inDown, uint32_t inModifiersBefore) {
  const uint32_t modifiers = inModifiersBefore & kModifierMask;
  for (Entry& entry : mEntries) {
    if (!entry.active || entry.macKey != inMacKey) continue;
    if (inDown) {
      if (entry.modifiers != modifiers) continue;
      if (entry.down) return true;  // auto-repeat
      entry.down = true;
    } else {
      if (!entry.down) continue;
      entry.down = false;
    }
    auto handler = entry.handler;  // the handler may remove its own hot key
    SafeCall("hot key handler", [&] { handler(inDown); });
    return true;
  }
  return false;
}

}  // namespace qvdesktop
