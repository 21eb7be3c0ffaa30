#include "Macros/TMacroGroupListEntry.h"

#include "CFMethods/CFContainer.h"
#include "CFMethods/CFFunctions.h"
#include "Macros/MMacro.h"

void TMacroGroupListEntry::Fire() {
  CFCS triggerBy(CopyLocalizedString(kTriggerByMacroGroupPalette));
  mMacro->ExecuteTriggeredBy(triggerBy.Get(), NULL);
}
