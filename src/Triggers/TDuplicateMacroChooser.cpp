#include "Triggers/TDuplicateMacroChooser.h"

#include "CFMethods/CFContainer.h"
#include "Triggers/TBaseTrigger.h"

namespace {

TDuplicateMacroChooser* gChooser = NULL;

}  // namespace

void TDuplicateMacroChooser::Set(TDuplicateMacroChooser* inChooser) { gChooser = inChooser; }

void TDuplicateMacroChooser::Offer(const std::vector<const MMacro*>& inMacros, CFStringRef inTitle) {
  if (gChooser) gChooser->OfferMacros(inMacros, inTitle);
}

void TDuplicateMacroChooser::FireOrOffer(const std::vector<TBaseTrigger*>& inFired,
                                         const std::function<CFStringRef(TBaseTrigger&)>& inCopyTitle) {
  std::vector<TBaseTrigger*> distinct;
  for (TBaseTrigger* trigger : inFired) {
    bool seen = false;
    for (TBaseTrigger* kept : distinct)
      if (trigger->GetMacro() && kept->GetMacro() == trigger->GetMacro()) seen = true;
    if (!seen) distinct.push_back(trigger);
  }
  if (distinct.size() == 1) {
    distinct.front()->Fire();
  } else if (distinct.size() > 1) {
    std::vector<const MMacro*> macros;
    for (TBaseTrigger* trigger : distinct)
      if (trigger->GetMacro()) macros.push_back(trigger->GetMacro());
    CFCS title(inCopyTitle(*distinct.front()));
    Offer(macros, title.Get());
  }
}
