// The chooser offered when one press would run two or more macros: it shows them and runs the
// one the user picks. It is the palette's, which lives above the triggers and makes itself
// known here; until it has, nothing is offered and no macro runs, as when the user closes the
// chooser without choosing.
#pragma once

#include <functional>
#include <vector>

#include "CoreFoundation/CFBase.h"

class MMacro;
class TBaseTrigger;

class TDuplicateMacroChooser {
 public:
  // inMacros in the order they are offered, at least one; inTitle names what was pressed.
  virtual void OfferMacros(const std::vector<const MMacro*>& inMacros, CFStringRef inTitle) = 0;

  // NULL takes it away again.
  static void Set(TDuplicateMacroChooser* inChooser);
  static void Offer(const std::vector<const MMacro*>& inMacros, CFStringRef inTitle);
  // What one press of a key or button does with the triggers it fired: a macro bound twice
  // counts once (its first trigger); one macro runs, several are offered under the title that
  // inCopyTitle makes (a new string) from the first trigger.
  static void FireOrOffer(const std::vector<TBaseTrigger*>& inFired,
                          const std::function<CFStringRef(TBaseTrigger&)>& inCopyTitle);

 protected:
  ~TDuplicateMacroChooser() = default;
};
