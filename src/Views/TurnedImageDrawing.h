// Draws an image turned about its vertical axis and seen in perspective, as a cover flow's tiles
// stand, in a fraction of the time the raster engine takes for a perspective transform: such a
// turn shows each column of the image in one column of the target, stretched evenly, so the
// division by depth is done once a column instead of once a pixel. Each target pixel samples the
// image bilinearly at its centre, the image's edges extended, and the image's outline covers the
// pixels it crosses by the share it covers, as an antialiased QPainter draws it.
#pragma once

#include <QImage>
#include <QTransform>

namespace qvviews {

// Draws inImage into ioTarget (both premultiplied ARGB32) through inTransform, from the image's
// pixels to the target's. The target must be transparent under the image: its pixels there are
// replaced. A transform that is not such a turn (it shears or tilts the columns) is drawn by
// QPainter instead.
void DrawTurnedImage(QImage& ioTarget, const QImage& inImage, const QTransform& inTransform);

}  // namespace qvviews
