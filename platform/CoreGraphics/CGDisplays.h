// The displays and the on-screen windows in the shapes of Quartz display services and the
// window server's window list. Rectangles are in root coordinates, y growing downwards.
#pragma once

#include "CoreFoundation/CFBase.h"
#include "CoreGraphics/CGGeometry.h"

typedef UInt32 CGDirectDisplayID;

// The primary output (RandR), else the first; 0 when the desktop has no screen.
CGDirectDisplayID CGMainDisplayID();
// The whole frame of that display; an empty rectangle for an unknown one.
CGRect CGDisplayBounds(CGDirectDisplayID inDisplay);

namespace qvcg {
// The frame, decorations included, of the front-most window at the normal window level: the
// active window when it is an ordinary shown one, else the first such in stacking order.
bool GetFrontNormalWindowFrame(CGRect& outFrame);
}  // namespace qvcg
