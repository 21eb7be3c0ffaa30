// Keeps what the launcher shows ready before it opens: the installed applications and their
// icons at the size the cover flow draws from are fetched at engine start and again shortly
// after each change of the application directories, so that opening the launcher reads no
// desktop entry and makes no icon.
#pragma once

#include "CoreFoundation/RunLoop.h"
#include "desktop/Subscription.h"

class ALApplicationsRefresh {
 public:
  // The seconds after a change before the refresh: an install changes several files at once.
  static constexpr double kSettleSeconds = 0.5;

  ALApplicationsRefresh();
  ~ALApplicationsRefresh();
  ALApplicationsRefresh(const ALApplicationsRefresh&) = delete;
  ALApplicationsRefresh& operator=(const ALApplicationsRefresh&) = delete;

 private:
  void Refresh();

  qvcf::RunLoopTimer mTimer;
  qvdesktop::Subscription mChanges;
};
