// What a key means to the application launcher while it is open: one command per key, from the
// character it types ignoring modifiers, whether it repeats, the shift flag, and whether Option
// or Command with an arrow may jump to an end. Letters always go to type-ahead; the up and down
// arrows do nothing.
#pragma once

#include "CoreFoundation/CFBase.h"

enum class ALKeyCommand {
  None,
  CloseNow,  // nothing is switched to
  Advance,
  Retreat,
  AdvanceToEnd,
  RetreatToStart,
  Commit,
  TypeAhead,
};

struct ALKeyPress {
  UniChar character = 0;  // ignoring modifiers; the function keys as the HUDs read them
  bool repeat = false;
  bool shift = false;
  bool bigArrow = false;  // ALBigArrowMovement for the press
};

ALKeyCommand ALCommandForKey(const ALKeyPress& inKey);

// Whether an arrow with these Carbon modifiers jumps to an end: Option held while an Option
// jump is allowed, or Command held while a Command jump is.
bool ALBigArrowMovement(UInt32 inCarbonModifiers, bool inCanOptionArrow, bool inCanCommandArrow);
