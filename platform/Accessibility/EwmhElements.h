// The desktop's applications and windows as accessibility elements. An application is every
// client window of its process, front-most first; a window answers its title, subrole (from the
// window type), minimised state, whether it is its application's main or focused window, and
// has a close and a zoom button; its controls (its children) come over AT-SPI. Reads come from
// the desktop layer's cache; sets and presses are requests to the window manager, whose effect
// shows later in the desktop's events.
#pragma once

#include <memory>

#include "Accessibility/AXElementNode.h"
#include "desktop/DesktopTypes.h"

namespace qvax {

std::shared_ptr<ElementNode> MakeEwmhApplicationNode(pid_t inPid);
std::shared_ptr<ElementNode> MakeEwmhWindowNode(qvdesktop::WindowId inWindow);
// The client window behind a window element, kNoWindow for any other element.
qvdesktop::WindowId WindowOfElement(AXUIElementRef inElement);

// The subrole a window of that type answers: "AXStandardWindow" for normal windows, "AXDialog"
// for dialogs, another name for each other type.
CFStringRef SubroleOfWindowType(qvdesktop::WindowType inType);

}  // namespace qvax
