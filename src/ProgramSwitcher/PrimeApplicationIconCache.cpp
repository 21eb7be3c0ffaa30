#include "ProgramSwitcher/PrimeApplicationIconCache.h"

#include "XCAF/XErrorHandler.h"

void PrimeApplicationIconCache() { XLog("ProgramSwitcher", CFSTR("PrimeApplicationIconCache")); }
