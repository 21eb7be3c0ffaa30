// The frame of the desktop's primary screen in root coordinates, the frame the bottom-left
// positions of the HUDs' designs are measured in; empty when no desktop runs or it has no screen.
#pragma once

#include <QRect>

namespace qvviews {

QRect PrimaryScreenFrame();

}  // namespace qvviews
