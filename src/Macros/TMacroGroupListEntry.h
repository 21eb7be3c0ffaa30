// An entry of a macro group's palette: one of the group's macros, run as started from the
// palette.
#pragma once

#include "Triggers/MacroPaletteItem.h"

class TMacroGroupListEntry : public MacroPaletteItem {
 public:
  // The macro is not owned: the entry lives no longer than the palette that lists it.
  explicit TMacroGroupListEntry(MMacro* inMacro) : mMacro(inMacro) {}

  MMacro* GetMacro() const override { return mMacro; }
  void Fire() override;

 private:
  MMacro* mMacro;
};
