// The applications the user excluded from the switchers: never listed by the program switcher
// and never hidden by the hide-others operations.
#pragma once

#include "XCAF/XApplicationList.h"

// The process-wide list, read from the engine preference ExcludedApplications; the caller does
// not own it. Never fails: without the preference the list is empty.
XApplicationList* GetExcludedApplications();
