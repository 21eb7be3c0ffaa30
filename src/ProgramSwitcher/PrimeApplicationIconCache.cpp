#include "ProgramSwitcher/PrimeApplicationIconCache.h"

#include "Actions/AProgramSwitcher.h"
#include "Macros/QVMacroDomain.h"
#include "Utility/ApplicationIconCache.h"
#include "XCAF/XErrorHandler.h"

void PrimeApplicationIconCache() {
  XLog("ProgramSwitcher", CFSTR("PrimeApplicationIconCache"));
  const AProgramSwitcher* action = QVMacroDomain::GetProgramSwitcherAction();
  PrimeApplicationIconCache({action ? int(action->GetIconSize()) : 64});
}
