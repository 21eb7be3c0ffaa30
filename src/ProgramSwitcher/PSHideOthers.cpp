#include "ProgramSwitcher/PSHideOthers.h"

#include "ProgramSwitcher/PSExcludedApplications.h"
#include "ProgramSwitcher/PSSwitcherApplicationList.h"
#include "XCAF/XApplicationIdentifier.h"

namespace {

class SwitcherOthersHider final : public XApplicationIdentifier::OthersHider {
 public:
  void HideOthers(XApplicationIdentifier& inKeep, bool inUseExclusions, bool inSwitch) override {
    const SInt32 byUse = 2;
    PSSwitcherApplicationList list(&byUse, NULL, inUseExclusions ? GetExcludedApplications() : NULL);
    for (CFIndex i = 0; i < list.GetCount(); ++i)
      if (list.GetApplication(i) != inKeep) list.SetWantsHidden(i, true);
    if (inSwitch) inKeep.Switch();
    list.CommitChanges();
  }
};

}  // namespace

void PSRegisterHideOthers() {
  static SwitcherOthersHider sHider;
  XApplicationIdentifier::SetOthersHider(&sHider);
}
