// Which window a freshly built window list starts on: the window selected before when it is
// still listed, else the window behind the front window, else the front window, else the first
// entry. So a new HUD, or a move to another application, starts on the window behind the front
// one, and a rebuild of the same application keeps the selection.
#pragma once

#include "WindowSwitcher/WSWindowList.h"

// inFirst and inSecond are the application's own first two windows (front-most first, before
// any sorting); any of the three may be NULL.
CFIndex WSSelectionAfterRebuild(const WSWindowList& inList, const XAXWindowElement* inSelectedBefore,
                                const XAXWindowElement* inFirst, const XAXWindowElement* inSecond);
