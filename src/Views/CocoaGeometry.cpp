#include "Views/CocoaGeometry.h"

namespace qvviews {

QRectF RootRectFromCocoa(const CGRect& inRect, const QRect& inPrimaryScreenFrame) {
  // QRect's bottom() is one less than top + height; the primary screen ends at top + height.
  const double primaryBottom = double(inPrimaryScreenFrame.y()) + inPrimaryScreenFrame.height();
  return QRectF(inPrimaryScreenFrame.x() + inRect.origin.x, primaryBottom - inRect.origin.y - inRect.size.height,
                inRect.size.width, inRect.size.height);
}

CGRect CocoaRectFromRoot(const QRectF& inRect, const QRect& inPrimaryScreenFrame) {
  const double primaryBottom = double(inPrimaryScreenFrame.y()) + inPrimaryScreenFrame.height();
  return CGRectMake(inRect.x() - inPrimaryScreenFrame.x(), primaryBottom - inRect.y() - inRect.height(),
                    inRect.width(), inRect.height());
}

QRectF WidgetRectFromCocoa(const CGRect& inRect, const QRectF& inBounds) {
  const double top = 2 * inBounds.y() + inBounds.height() - inRect.origin.y - inRect.size.height;
  return QRectF(inRect.origin.x, top, inRect.size.width, inRect.size.height);
}

CGRect CocoaRectFromWidget(const QRectF& inRect, const QRectF& inBounds) {
  const double bottom = 2 * inBounds.y() + inBounds.height() - inRect.y() - inRect.height();
  return CGRectMake(inRect.x(), bottom, inRect.width(), inRect.height());
}

}  // namespace qvviews
