// The chooser offered when one press of a hot key would run two or more macros: it shows them,
// titled with the key, and runs the one the user picks. One such palette is open at a time.
#pragma once

#include <vector>

#include "CoreFoundation/CFBase.h"

class MMacro;

class DuplicateMacroPaletteController {
 public:
  // inMacros in the order they are offered, at least one. NULL while no palette can be shown.
  static DuplicateMacroPaletteController* CreateWithMacros(const std::vector<const MMacro*>& inMacros,
                                                           CFStringRef inTitle);
  // Makes the palette the triggers' duplicate-macro chooser; whoever starts the engine calls it
  // once.
  static void RegisterAsChooser();
};
