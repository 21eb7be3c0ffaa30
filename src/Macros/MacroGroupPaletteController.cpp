#include "Macros/MacroGroupPaletteController.h"

namespace {

MacroGroupPaletteFactory& TheFactory() {
  static MacroGroupPaletteFactory sFactory;
  return sFactory;
}

}  // namespace

void SetMacroGroupPaletteFactory(MacroGroupPaletteFactory inFactory) { TheFactory() = std::move(inFactory); }

MacroGroupPaletteController* CreateMacroGroupPalette(MMacroGroup* inGroup) {
  const MacroGroupPaletteFactory factory = TheFactory();
  return factory ? factory(inGroup) : nullptr;
}
