// The applications the switchers offer, gathered by source: the installed applications (the
// desktop entries of the XDG application directories), the running applications and the recent
// ones, plus given applications and minus excluded ones, each file listed once. The installed
// ones are cached: a change of the application directories, or 120 seconds without any use,
// makes the next use read them again. The engine itself is never listed.
#pragma once

#include <QString>

#include "CoreFoundation/CFBase.h"
#include "XCAF/XApplicationList.h"

enum : UInt32 {
  kCollectApplicationsFolders = 1,
  // The Utilities folders: there is no such folder on this system, so this source adds nothing.
  kCollectUtilitiesFolders = 2,
  kCollectRunningApplications = 4,
  kCollectRecentApplications = 8,
  kCollectAllApplications = 15,
};

// The seconds after their last use that the installed applications are kept.
inline constexpr double kApplicationFoldersKeepSeconds = 120.0;
// The most recent applications collected.
inline constexpr CFIndex kCollectedRecentApplications = 20;

// Empties outApplications and fills it: the installed applications (flag 1), the running ones
// most recently active first (flag 4), the recent ones that do not run, most recent first
// (flag 8), then the included ones, each when no application of that file is listed yet; then
// for each excluded application the first listed one of its file goes. An application without a
// file is kept once by identity instead.
void CopyAllApplications(UInt32 inFlags, XApplicationList& outApplications, const XApplicationList& inIncluded,
                         const XApplicationList& inExcluded);

// The name shown for an application: its name, without a trailing ".app" or ".desktop" when the
// name is a file's.
QString ApplicationDisplayName(const XApplicationIdentifier& inApplication);

// Tests start each case with nothing cached.
void ResetApplicationFoldersForTesting();
