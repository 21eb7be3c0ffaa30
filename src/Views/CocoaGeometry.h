// The one place where the HUDs' bottom-left geometry meets Qt's top-left one. The HUDs are laid
// out the way their designs give them: screen positions from the bottom-left corner of the primary
// screen, and positions inside a view from its bottom-left corner, y growing upwards. Qt and X
// count from the top-left corner, y growing downwards. Every conversion between the two, for the
// panels' frames, the drawing and the views' items and hit testing, goes through here.
#pragma once

#include <QRect>
#include <QRectF>

#include "CoreGraphics/CGGeometry.h"

namespace qvviews {

// A rectangle in bottom-left screen coordinates as X root coordinates. The primary screen's
// frame is given in root coordinates; its bottom-left corner is the origin of the other system.
QRectF RootRectFromCocoa(const CGRect& inRect, const QRect& inPrimaryScreenFrame);
CGRect CocoaRectFromRoot(const QRectF& inRect, const QRect& inPrimaryScreenFrame);

// A rectangle given in a view's bottom-left coordinates as the widget's top-left ones. inBounds is
// the area both descriptions measure from: the same x, y, width and height read in either system
// (a widget's rect() when it is the whole widget); the rectangle is mirrored across its middle.
QRectF WidgetRectFromCocoa(const CGRect& inRect, const QRectF& inBounds);
// The other way round.
CGRect CocoaRectFromWidget(const QRectF& inRect, const QRectF& inBounds);

}  // namespace qvviews
