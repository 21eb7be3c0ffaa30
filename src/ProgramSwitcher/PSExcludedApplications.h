// The applications the user excluded from the switchers: never listed by the program switcher
// and never hidden by the hide-others operations. Read from the engine preference
// ExcludedApplications on first use and again after the editor posts
// ZX_ExcludedApplicationsChanged; a change of the preference alone is not seen.
#pragma once

#include "XCAF/XApplicationList.h"

// The process-wide list; the caller does not own it. Never fails: without the preference the
// list is empty.
XApplicationList* GetExcludedApplications();

// Tests start each case unloaded.
void ResetExcludedApplicationsForTesting();
