// What a key press means to the window switcher while its HUD is open: one command per key,
// from the character it types ignoring modifiers, whether it is an auto-repeat and the shift
// state. The controller carries the command out.
#pragma once

#include "ProgramSwitcher/PSKeyCommands.h"

enum class WSKeyCommand {
  None,
  CloseNow,  // nothing is committed
  Advance,
  Retreat,
  MoveDown,
  MoveUp,
  NextApplication,
  PreviousApplication,
  Commit,
  ToggleClose,
  ToggleMinimize,
  SelectCurrent,
  SelectDigit,  // window (character - '1')
};

WSKeyCommand WSCommandForKey(const PSKeyPress& inKey);
