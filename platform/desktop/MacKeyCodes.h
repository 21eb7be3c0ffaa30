// Mac virtual key codes and Carbon modifier bits, the key currency of the whole system, and the
// one fixed translation between Mac key codes and Linux evdev key codes (X key code = evdev + 8).
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "desktop/Desktop.h"

namespace qvdesktop {

inline constexpr uint16_t kNoKeyCode = 32767;

inline constexpr uint16_t kMacKeyReturn = 36;
inline constexpr uint16_t kMacKeyTab = 48;
inline constexpr uint16_t kMacKeySpace = 49;
inline constexpr uint16_t kMacKeyDelete = 51;
inline constexpr uint16_t kMacKeyEscape = 53;
inline constexpr uint16_t kMacKeyCommand = 55;
inline constexpr uint16_t kMacKeyShift = 56;
inline constexpr uint16_t kMacKeyCapsLock = 57;
inline constexpr uint16_t kMacKeyOption = 58;
inline constexpr uint16_t kMacKeyControl = 59;
inline constexpr uint16_t kMacKeyRightOption = 61;

// Carbon modifier bits. Command is Super, option is Alt, control is Control.
inline constexpr uint32_t kModifierCommand = 0x0100;
inline constexpr uint32_t kModifierShift = 0x0200;
inline constexpr uint32_t kModifierCapsLock = 0x0400;
inline constexpr uint32_t kModifierOption = 0x0800;
inline constexpr uint32_t kModifierControl = 0x1000;

// The modifier of the editing shortcuts (cut, copy, paste, select all) that the system posts to
// the front application: Control on Linux desktops, where the Mac uses command.
inline constexpr uint32_t kEditingModifier = kModifierControl;

struct MacEvdevKey {
  uint16_t macKey;
  uint16_t evdevCode;
};

// Every row of the table, in Mac key code order.
std::span<const MacEvdevKey> MacEvdevKeyTable();

std::optional<uint16_t> EvdevCodeForMacKey(uint16_t inMacKey);
// kNoKeyCode for evdev codes that no Mac key stands for.
uint16_t MacKeyForEvdevCode(uint16_t inEvdevCode);

uint16_t EvdevCodeForSystemKey(SystemKey inKey);

}  // namespace qvdesktop
