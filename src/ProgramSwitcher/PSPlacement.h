// Where the program switcher's panel goes, in bottom-left screen coordinates: the screen under
// the pointer (else the primary one) gives the area the panel may use, its visible frame less a
// margin; the panel is centred on the pointer or high in the middle of that area, and kept
// inside it, its left and top edges winning when it is too large.
#pragma once

#include <vector>

#include "CoreGraphics/CGGeometry.h"
#include "desktop/DesktopTypes.h"

struct PSDisplayArea {
  CGRect available;  // the visible frame inset by kPSScreenMargin on every side
  CGPoint center;    // where the panel is centred
};

inline constexpr double kPSScreenMargin = 10.0;

// The screens as the desktop gives them (root coordinates, primary first) and the pointer in
// root coordinates.
PSDisplayArea PSChooseDisplayArea(const std::vector<qvdesktop::Screen>& inScreens, qvdesktop::Point inPointer,
                                  bool inUnderMouse);
// The panel's frame for its wanted size.
CGRect PSPanelFrame(const PSDisplayArea& inArea, CGSize inSize);
