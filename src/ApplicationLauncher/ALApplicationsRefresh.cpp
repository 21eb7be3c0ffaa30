#include "ApplicationLauncher/ALApplicationsRefresh.h"

#include "CoreFoundation/CallBarrier.h"
#include "Utility/ApplicationIconCache.h"
#include "desktop/Desktop.h"

ALApplicationsRefresh::ALApplicationsRefresh() : mTimer([this] { Refresh(); }) {
  if (qvdesktop::Desktop* desktop = qvdesktop::CurrentDesktop())
    // After the collection has dropped its list on the same change: the timer runs later.
    mChanges = desktop->GetApplicationIndex().Observe([this] { mTimer.Schedule(kSettleSeconds, 0); });
  Refresh();
}

ALApplicationsRefresh::~ALApplicationsRefresh() {
  mChanges.Cancel();
  mTimer.Cancel();
}

void ALApplicationsRefresh::Refresh() {
  qvcf::SafeCall("ALApplicationsRefresh::Refresh", [] { PrimeApplicationIconCache({kMaximumHUDIconSize}); });
}
