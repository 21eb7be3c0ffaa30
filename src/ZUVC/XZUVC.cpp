#include "ZUVC/XZUVC.h"

#include "XCAF/XErrorHandler.h"

void StartZUVC() { XLog("ZUVC", CFSTR("StartZUVC")); }
