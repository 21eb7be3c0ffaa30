// The visible frame of each screen: its frame minus what panels reserve. With one screen the
// window manager's work area says it; with several, the work area spans them all, so the
// panels' struts decide per screen.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "desktop/DesktopTypes.h"

namespace qvdesktop::x11 {

// A strut as _NET_WM_STRUT_PARTIAL holds it: left, right, top, bottom, then the start and end
// of each along its edge, all relative to the edges of the whole root window.
using Strut = std::array<uint32_t, 12>;

std::vector<Rect> VisibleFrames(const std::vector<Rect>& inScreens, std::optional<Rect> inWorkArea,
                                const std::vector<Strut>& inStruts, Size inRoot);

}  // namespace qvdesktop::x11
