#include "ProgramSwitcher/PSApplicationActionsList.h"

#include "Actions/HSwitcherApplicationOperations.h"
#include "ProgramSwitcher/PSExcludedApplications.h"
#include "ProgramSwitcher/PSSwitcherApplicationList.h"

namespace {

class SwitcherApplicationOperations final : public HSwitcherApplicationOperations {
 public:
  ProcessSerialNumber ActivateNextApplication() override {
    const SInt32 byName = PSSwitcherApplicationList::kByName;
    PSSwitcherApplicationList list(&byName, NULL, NULL);
    ProcessSerialNumber target = {0, kNoProcess};
    if (list.GetCount() == 0) return target;
    CFIndex index = list.GetFrontIndex() + 1;
    if (index >= list.GetCount()) index = 0;
    list.GetApplication(index).GetPSN(&target);
    list.ActivateOrLaunch(index);
    return target;
  }

  CFIndex QuitApplications(bool inSpareFront, bool inUseExclusions) override {
    const SInt32 byUse = PSSwitcherApplicationList::kByUse;
    PSSwitcherApplicationList list(&byUse, NULL, inUseExclusions ? GetExcludedApplications() : NULL);
    CFIndex marked = 0;
    for (CFIndex i = 0; i < list.GetCount(); ++i) {
      if (inSpareFront && i == list.GetFrontIndex()) continue;
      if (!list.IsRunning(i)) continue;
      list.SetQuitMark(i, true);
      if (list.IsMarkedQuit(i)) ++marked;
    }
    list.CommitChanges();
    return marked;
  }
};

}  // namespace

void PSRegisterApplicationActionsList() {
  static SwitcherApplicationOperations sOperations;
  SetSwitcherApplicationOperations(&sOperations);
}
