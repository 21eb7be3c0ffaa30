// Menus of other programs as accessibility elements, read over AT-SPI: a menu bar, its items and
// their menus, in the shape the menu code walks (menu-bar item > menu > menu item > menu ...)
// whichever of the two shapes the toolkit gives (GTK names its menus, Qt hangs an unnamed menu
// below each item). Items answer their title, description, key equivalent and a press.
#pragma once

#include <memory>

#include "Accessibility/AXElementNode.h"

namespace qvax {

// The menu bar of the program with that pid, NULL when it has none or the accessibility bus does
// not answer; the caller releases it.
AXUIElementRef CreateAtspiMenuBar(pid_t inPid);

}  // namespace qvax
