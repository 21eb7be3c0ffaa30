#include "ProgramSwitcher/PSKeyCommands.h"

#include <cwctype>

#include "Utility/ZXSwitcherWindowKeys.h"

PSKeyCommand PSCommandForKey(const PSKeyPress& inKey, bool inCoverFlowShown) {
  const UniChar c = inKey.character;
  // In the cover flow letters go to type-ahead, so no letter names a command there.
  const bool letterGate = !(inCoverFlowShown && std::iswalpha(c));
  const bool iconGate = !inCoverFlowShown;
  const auto is = [c](SwitcherWindowKey inSet) { return SwitcherWindowKeyMatches(inSet, c); };

  switch (c) {
    case 27:
    case '.':
      return PSKeyCommand::CloseNow;
    case 9:
      return inKey.shift ? PSKeyCommand::Retreat : PSKeyCommand::Advance;
    case 25:
      return PSKeyCommand::Retreat;
    case kPSDownArrow:
      return PSKeyCommand::MoveDown;
    case kPSRightArrow:
      return PSKeyCommand::MoveRight;
    case kPSUpArrow:
      return PSKeyCommand::MoveUp;
    case kPSLeftArrow:
      return PSKeyCommand::MoveLeft;
    case 3:
    case 13:
      return PSKeyCommand::Commit;
    default:
      break;
  }
  if (letterGate && is(kNextKey)) return PSKeyCommand::Advance;
  if (letterGate && is(kPreviousKey)) return PSKeyCommand::Retreat;
  // A held key moves the selection but never toggles a mark.
  if (inKey.repeat) return PSKeyCommand::None;
  if (iconGate && is(kAppQuitKey)) return PSKeyCommand::ToggleQuit;
  if (iconGate && is(kAppLaunchKey)) return PSKeyCommand::ToggleLaunch;
  if (letterGate && is(kAppDisplayKey)) return PSKeyCommand::DisplaySelection;
  if (iconGate && is(kAppHideKey)) return PSKeyCommand::ToggleShowHide;
  if (letterGate && is(kToggleLaunchableKey)) return PSKeyCommand::ToggleShowLaunchable;
  if (letterGate && is(kToggleRecentKey)) return PSKeyCommand::ToggleShowRecent;
  if (letterGate && is(kToggleExcludedKey)) return PSKeyCommand::ToggleShowExcluded;
  if (letterGate && is(kSelectFinderKey)) return PSKeyCommand::SelectFinder;
  if (letterGate && is(kSelectCurrentKey)) return PSKeyCommand::SelectCurrent;
  if (iconGate && is(kForceQuitKey)) return PSKeyCommand::ForceQuit;
  if (letterGate && is(kGetInfoKey)) return PSKeyCommand::GetInfo;
  if (letterGate && is(kRevealKey)) return PSKeyCommand::Reveal;
  if (inCoverFlowShown) return PSKeyCommand::TypeAhead;
  if (c >= '1' && c <= '9') return PSKeyCommand::SelectDigit;
  return PSKeyCommand::None;
}

UniChar PSCharacterOfKey(uint16_t inMacKey, char32_t inTyped) {
  switch (inMacKey) {
    case 53: return 27;  // Escape
    case 48: return 9;   // Tab
    case 36: return 13;  // Return
    case 76: return 3;   // keypad Enter
    case 51: return 0x7F;  // Delete (back-space)
    case 117: return kPSForwardDelete;
    case 123: return kPSLeftArrow;
    case 124: return kPSRightArrow;
    case 125: return kPSDownArrow;
    case 126: return kPSUpArrow;
    default: break;
  }
  // Characters beyond the basic plane name no command.
  const bool oneUnit = inTyped > 0 && inTyped <= 0xFFFF && !(inTyped >= 0xD800 && inTyped <= 0xDFFF);
  return oneUnit ? UniChar(inTyped) : 0;
}
