#include "Triggers/TDuplicateMacroChooser.h"

namespace {

TDuplicateMacroChooser* gChooser = NULL;

}  // namespace

void TDuplicateMacroChooser::Set(TDuplicateMacroChooser* inChooser) { gChooser = inChooser; }

void TDuplicateMacroChooser::Offer(const std::vector<const MMacro*>& inMacros, CFStringRef inTitle) {
  if (gChooser) gChooser->OfferMacros(inMacros, inTitle);
}
