// The applications' icons as the HUDs draw them: each application's icon made once, scaled to
// each size asked for and kept for the process, so that opening a switcher reads no file and
// scales nothing in the common case. Sizes are those of the switcher icons, 16 to 128 pixels.
#pragma once

#include <QPixmap>
#include <vector>

#include "XCAF/XApplicationIdentifier.h"

inline constexpr int kMinimumHUDIconSize = 16;
inline constexpr int kMaximumHUDIconSize = 128;

// The icon of the application's file (the generic application icon without one) at that size,
// brought into 16 to 128; made on the first request of that application and size.
QPixmap ApplicationIconPixmap(const XApplicationIdentifier& inApplication, int inSize);

// Called at engine start: every installed, running and recent application's icon is made at
// each of the sizes.
void PrimeApplicationIconCache(const std::vector<int>& inSizes);

// Tests start each case with nothing cached.
void ResetApplicationIconCacheForTesting();
