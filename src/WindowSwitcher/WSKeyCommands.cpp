#include "WindowSwitcher/WSKeyCommands.h"

#include "Utility/ZXSwitcherWindowKeys.h"

WSKeyCommand WSCommandForKey(const PSKeyPress& inKey) {
  const UniChar c = inKey.character;
  switch (c) {
    case 27:
    case '.':
      return WSKeyCommand::CloseNow;
    case 9:
      return inKey.shift ? WSKeyCommand::Retreat : WSKeyCommand::Advance;
    case 25:
      return WSKeyCommand::Retreat;
    case kPSDownArrow:
      return WSKeyCommand::MoveDown;
    case kPSUpArrow:
      return WSKeyCommand::MoveUp;
    case kPSRightArrow:
      return WSKeyCommand::NextApplication;
    case kPSLeftArrow:
      return WSKeyCommand::PreviousApplication;
    case 3:
    case 13:
      return WSKeyCommand::Commit;
    default:
      break;
  }
  if (IsNextChar(c)) return WSKeyCommand::Advance;
  if (IsPreviousChar(c)) return WSKeyCommand::Retreat;
  // A held key moves the selection but never toggles a mark.
  if (inKey.repeat) return WSKeyCommand::None;
  if (IsWindowCloseChar(c)) return WSKeyCommand::ToggleClose;
  if (IsWindowMinimizeChar(c)) return WSKeyCommand::ToggleMinimize;
  if (IsSelectCurrentChar(c)) return WSKeyCommand::SelectCurrent;
  if (c >= '1' && c <= '9') return WSKeyCommand::SelectDigit;
  return WSKeyCommand::None;
}
