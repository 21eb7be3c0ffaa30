#include "ApplicationLauncher/ALKeyCommands.h"

#include <cwctype>

#include "ProgramSwitcher/PSKeyCommands.h"
#include "Utility/ZXSwitcherWindowKeys.h"

namespace {

constexpr UInt32 kCommandModifier = 0x0100;
constexpr UInt32 kOptionModifier = 0x0800;

}  // namespace

ALKeyCommand ALCommandForKey(const ALKeyPress& inKey) {
  const UniChar c = inKey.character;
  switch (c) {
    case 0: return ALKeyCommand::None;
    case 27:
    case '.': return ALKeyCommand::CloseNow;
    case 9: return inKey.shift ? ALKeyCommand::Retreat : ALKeyCommand::Advance;
    case 25: return ALKeyCommand::Retreat;
    case kPSRightArrow: return inKey.bigArrow ? ALKeyCommand::AdvanceToEnd : ALKeyCommand::Advance;
    case kPSLeftArrow: return inKey.bigArrow ? ALKeyCommand::RetreatToStart : ALKeyCommand::Retreat;
    case 3:
    case 13: return ALKeyCommand::Commit;
    case kPSUpArrow:
    case kPSDownArrow: return ALKeyCommand::None;
    default: break;
  }
  const bool alphabetic = std::iswalpha(c);
  if (!alphabetic && SwitcherWindowKeyMatches(kNextKey, c)) return ALKeyCommand::Advance;
  if (!alphabetic && SwitcherWindowKeyMatches(kPreviousKey, c)) return ALKeyCommand::Retreat;
  if (inKey.repeat) return ALKeyCommand::None;
  return ALKeyCommand::TypeAhead;
}

bool ALBigArrowMovement(UInt32 inCarbonModifiers, bool inCanOptionArrow, bool inCanCommandArrow) {
  return (inCanOptionArrow && (inCarbonModifiers & kOptionModifier)) ||
         (inCanCommandArrow && (inCarbonModifiers & kCommandModifier));
}
