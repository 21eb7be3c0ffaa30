#include "Palette/PaletteLayoutRules.h"

#include <QRect>
#include <algorithm>
#include <cmath>

#include "Utility/NSScreenExtensions.h"

namespace qvpalette {

Span ApplyCoordRule(CoordRule inRule, Span inSpan, float inOldSize, float inNewSize) {
  const float start = inSpan.start, length = inSpan.length;
  switch (inRule) {
    case CoordRule::Fixed: return inSpan;
    case CoordRule::Stretch: return {start, inNewSize - (inOldSize - length)};
    case CoordRule::MoveWithEnd: return {start + (inNewSize - inOldSize), length};
    case CoordRule::Scale: {
      if (inOldSize == 0) return inSpan;
      const float newStart = start * inNewSize / inOldSize;
      return {newStart, (start + length) * inNewSize / inOldSize - newStart};
    }
    case CoordRule::MoveWithEndShrink10: return {start + (inNewSize - inOldSize) + 10, length - 10};
    case CoordRule::StretchPlus10: return {start, inNewSize - (inOldSize - length) + 10};
    case CoordRule::Inset2: return {2, inNewSize - 4};
  }
  return inSpan;
}

double PlaceKeepingGapRatio(double inLow, double inHigh, double inStart, double inEnd, double inSize) {
  double gapBefore = inStart - inLow;
  double gapAfter = inHigh - inEnd;
  if (gapBefore == 0) gapBefore = 1e-10;
  if (gapAfter == 0) gapAfter = 1e-10;
  const double divisor = 1 + gapAfter / gapBefore;
  // A span exactly as long as the range but shifted has gaps that cancel out: it goes to the
  // low end.
  double start = inLow;
  if (divisor != 0 && std::isfinite(divisor)) start = std::round((inHigh - inLow - inSize) / divisor) + inLow;
  if (!std::isfinite(start)) start = inLow;
  if (start > inHigh - inSize) start = inHigh - inSize;
  if (start < inLow) start = inLow;
  return start;
}

CGRect ScaleFrameToSize(const CGRect& inFrame, const CGSize& inSize, const std::vector<ScreenArea>& inScreens) {
  if (inScreens.empty()) return CGRectMake(inFrame.origin.x, inFrame.origin.y, inSize.width, inSize.height);
  QList<QRect> frames;
  for (const ScreenArea& screen : inScreens)
    frames << QRectF(screen.frame.origin.x, -(screen.frame.origin.y + screen.frame.size.height), screen.frame.size.width,
                     screen.frame.size.height)
                  .toAlignedRect();
  const QRect flipped =
      QRectF(inFrame.origin.x, -(inFrame.origin.y + inFrame.size.height), inFrame.size.width, inFrame.size.height)
          .toAlignedRect();
  const ScreenArea& screen = inScreens[std::max(0, BestScreenIndexForFrame(frames, flipped))];
  const double x = PlaceKeepingGapRatio(screen.frame.origin.x, screen.frame.origin.x + screen.frame.size.width,
                                        inFrame.origin.x, inFrame.origin.x + inFrame.size.width, inSize.width);
  const double y = PlaceKeepingGapRatio(screen.frame.origin.y,
                                        screen.visibleFrame.origin.y + screen.visibleFrame.size.height, inFrame.origin.y,
                                        inFrame.origin.y + inFrame.size.height, inSize.height);
  return CGRectMake(x, y, inSize.width, inSize.height);
}

}  // namespace qvpalette
