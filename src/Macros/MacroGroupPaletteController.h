// The palette window of one macro group, which lists the group's macros to run. The palettes
// live above the macro model: the palette module makes its factory known here at start-up.
// Without one a group simply has no palette.
#pragma once

#include <functional>

class MMacroGroup;

class MacroGroupPaletteController {
 public:
  MacroGroupPaletteController() = default;
  MacroGroupPaletteController(const MacroGroupPaletteController&) = delete;
  MacroGroupPaletteController& operator=(const MacroGroupPaletteController&) = delete;

  // The group is done with the palette: it forgets the group and closes its window at once.
  // The controller frees itself; the group must not use it afterwards. A palette that closes
  // by itself tells its group through MMacroGroup::PaletteWillClose instead.
  virtual void Kill() = 0;

 protected:
  virtual ~MacroGroupPaletteController() = default;
};

typedef std::function<MacroGroupPaletteController*(MMacroGroup* inGroup)> MacroGroupPaletteFactory;
// An empty function for none.
void SetMacroGroupPaletteFactory(MacroGroupPaletteFactory inFactory);

// Creates and shows the group's palette; NULL when no palette can be shown.
MacroGroupPaletteController* CreateMacroGroupPalette(MMacroGroup* inGroup);
