#include "ProgramSwitcher/PSPlacement.h"

#include <algorithm>

#include "Views/CocoaGeometry.h"

namespace {

QRect QRectOf(const qvdesktop::Rect& inRect) { return QRect(inRect.x, inRect.y, inRect.width, inRect.height); }

}  // namespace

PSDisplayArea PSChooseDisplayArea(const std::vector<qvdesktop::Screen>& inScreens, qvdesktop::Point inPointer,
                                  bool inUnderMouse) {
  if (inScreens.empty()) return {};
  const QRect primary = QRectOf(inScreens.front().frame);
  const qvdesktop::Screen* screen = &inScreens.front();
  for (const qvdesktop::Screen& s : inScreens) {
    if (QRectOf(s.frame).contains(inPointer.x, inPointer.y)) {
      screen = &s;
      break;
    }
  }
  const CGRect visible = qvviews::CocoaRectFromRoot(QRectF(QRectOf(screen->visibleFrame)), primary);
  PSDisplayArea area;
  area.available = CGRectMake(visible.origin.x + kPSScreenMargin, visible.origin.y + kPSScreenMargin,
                              std::max(0.0, visible.size.width - 2 * kPSScreenMargin),
                              std::max(0.0, visible.size.height - 2 * kPSScreenMargin));
  if (inUnderMouse) {
    const CGRect pointer = qvviews::CocoaRectFromRoot(QRectF(inPointer.x, inPointer.y, 0, 0), primary);
    area.center = pointer.origin;
  } else {
    area.center = CGPointMake(area.available.origin.x + area.available.size.width * 0.5,
                              area.available.origin.y + area.available.size.height * 0.7);
  }
  return area;
}

CGRect PSPanelFrame(const PSDisplayArea& inArea, CGSize inSize) {
  const CGRect& a = inArea.available;
  double x = inArea.center.x - inSize.width / 2;
  x = std::min(x, a.origin.x + a.size.width - inSize.width);
  x = std::max(x, a.origin.x);
  double y = inArea.center.y - inSize.height / 2;
  y = std::max(y, a.origin.y);
  y = std::min(y, a.origin.y + a.size.height - inSize.height);
  return CGRectMake(x, y, inSize.width, inSize.height);
}
