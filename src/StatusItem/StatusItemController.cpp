#include "StatusItem/StatusItemController.h"

#include "XCAF/XErrorHandler.h"

void CreateStatusItemController() { XLog("StatusItem", CFSTR("CreateStatusItemController")); }

void DestroyStatusItemController() { XLog("StatusItem", CFSTR("DestroyStatusItemController")); }
