// Menus of other programs as accessibility elements, read over AT-SPI: a menu bar, its items and
// their menus, in the shape the menu code walks (menu-bar item > menu > menu item > menu ...)
// whichever of the two shapes the toolkit gives (GTK names its menus, Qt hangs an unnamed menu
// below each item). Items answer their title, description, key equivalent and a press. The
// controls of a window (push, radio, check and toggle buttons) answer their title, whether they
// are enabled (enabled and sensitive) and a press.
#pragma once

#include <QString>
#include <memory>

#include "Accessibility/AXElementNode.h"

namespace qvax {

// The menu bar of the program with that pid, NULL when it has none or the accessibility bus does
// not answer; the caller releases it.
AXUIElementRef CreateAtspiMenuBar(pid_t inPid);

// The children of the toolkit's frame for the window of that pid and title (inActive: the
// window is the active one), over AT-SPI; kAXErrorNoValue when no frame answers for it.
AXError CopyAtspiWindowChildren(pid_t inPid, const QString& inTitle, bool inActive, CFTypeRef* outValue);

}  // namespace qvax
