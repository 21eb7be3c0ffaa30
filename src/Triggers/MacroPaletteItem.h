// An entry that a palette or the duplicate-macro chooser shows and fires: it stands for one
// macro and knows how to run it.
#pragma once

class MMacro;

class MacroPaletteItem {
 public:
  MacroPaletteItem() = default;
  MacroPaletteItem(const MacroPaletteItem&) = delete;
  MacroPaletteItem& operator=(const MacroPaletteItem&) = delete;
  virtual ~MacroPaletteItem() = default;

  virtual MMacro* GetMacro() const = 0;
  virtual void Fire() = 0;
};
