#include "Palette/DuplicateMacroPaletteController.h"

#include "CFMethods/XAssert.h"
#include "Triggers/TDuplicateMacroChooser.h"
#include "XCAF/XErrorHandler.h"

namespace {

class DuplicateMacroPaletteChooser final : public TDuplicateMacroChooser {
 public:
  void OfferMacros(const std::vector<const MMacro*>& inMacros, CFStringRef inTitle) override {
    DuplicateMacroPaletteController::CreateWithMacros(inMacros, inTitle);
  }
};

}  // namespace

// The palette windows are not built yet: nothing is offered, so no macro runs, as when the user
// closes the palette without choosing.
DuplicateMacroPaletteController* DuplicateMacroPaletteController::CreateWithMacros(
    const std::vector<const MMacro*>& inMacros, CFStringRef inTitle) {
  XAssert( inMacros.size() > 0 );
  XLog("always", CFSTR("The macros of %@ (%d) cannot be offered: there is no palette to choose from"), inTitle,
       static_cast<int>(inMacros.size()));
  return NULL;
}

void DuplicateMacroPaletteController::RegisterAsChooser() {
  static DuplicateMacroPaletteChooser sChooser;
  TDuplicateMacroChooser::Set(&sChooser);
}
