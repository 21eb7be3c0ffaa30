// The icons windows give themselves (_NET_WM_ICON), as images. Each window's icon is read from
// the desktop once, the first time it is asked for, and kept until the window goes; an image
// of every size the window gives is kept, so that drawing picks the size nearest to the one
// drawn.
#pragma once

#include <QIcon>

#include "Accessibility/AXUIElement.h"

namespace qvax {

// A null icon when the element is no window or the window gives no icon.
QIcon WindowIconImage(AXUIElementRef inWindow);
// Forgets every kept icon (tests, and a desktop that was replaced).
void ForgetWindowIcons();

}  // namespace qvax
