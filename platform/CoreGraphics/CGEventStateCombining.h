// Whether posted events combine with the keys the user holds. X11 always combines: a posted key
// takes effect with every modifier that is down. Switching combining off therefore takes the
// user's modifier keys up for the server while the events are posted, and switching it back on
// puts down again those the user's keyboard still holds, so that a keystroke posted while the
// user still holds a hot key's modifiers arrives with its own modifiers only.
#pragma once

#include "CoreGraphics/CGEventPosting.h"

CGError CGEnableEventStateCombining(boolean_t inDoStateCombining);

namespace qvcg {
// A key the poster releases itself while combining is off stays released when it comes back on.
// True when it was one of the user's keys taken up, so that it is up already.
bool ForgetSuspendedKey(CGKeyCode inKey);
}  // namespace qvcg
