// What a key press means to the program switcher while its HUD is open: one command per key,
// decided from the character the key types (ignoring modifiers), whether it is a repeat, the
// shift state and whether the cover flow is shown. The controller carries the command out.
#pragma once

#include <cstdint>

#include "CoreFoundation/CFBase.h"

enum class PSKeyCommand {
  None,
  CloseNow,  // nothing is committed
  Advance,
  Retreat,
  MoveDown,
  MoveRight,
  MoveUp,
  MoveLeft,
  Commit,
  ToggleQuit,
  ToggleLaunch,
  DisplaySelection,
  ToggleShowHide,
  ToggleShowLaunchable,
  ToggleShowRecent,
  ToggleShowExcluded,
  SelectFinder,
  SelectCurrent,
  ForceQuit,  // keeps the pending confirmation
  GetInfo,
  Reveal,
  TypeAhead,    // the cover flow selects by the typed name
  SelectDigit,  // entry (character - '1') of an icon array
};

// The function keys as the HUD reads their characters.
inline constexpr UniChar kPSUpArrow = 0xF700;
inline constexpr UniChar kPSDownArrow = 0xF701;
inline constexpr UniChar kPSLeftArrow = 0xF702;
inline constexpr UniChar kPSRightArrow = 0xF703;
inline constexpr UniChar kPSForwardDelete = 0xF728;

struct PSKeyPress {
  UniChar character = 0;  // ignoring modifiers
  bool repeat = false;
  bool shift = false;
};

PSKeyCommand PSCommandForKey(const PSKeyPress& inKey, bool inCoverFlowShown);

// The character a key of the desktop's keyboard grab stands for: the function keys by their key
// code, the others by what they type; 0 for a key that types nothing.
UniChar PSCharacterOfKey(uint16_t inMacKey, char32_t inTyped);
