// The chooser offered when one press would run two or more macros: it shows them and runs the
// one the user picks. It is the palette's, which lives above the triggers and makes itself
// known here; until it has, nothing is offered and no macro runs, as when the user closes the
// chooser without choosing.
#pragma once

#include <vector>

#include "CoreFoundation/CFBase.h"

class MMacro;

class TDuplicateMacroChooser {
 public:
  // inMacros in the order they are offered, at least one; inTitle names what was pressed.
  virtual void OfferMacros(const std::vector<const MMacro*>& inMacros, CFStringRef inTitle) = 0;

  // NULL takes it away again.
  static void Set(TDuplicateMacroChooser* inChooser);
  static void Offer(const std::vector<const MMacro*>& inMacros, CFStringRef inTitle);

 protected:
  ~TDuplicateMacroChooser() = default;
};
