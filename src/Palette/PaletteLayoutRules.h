// The arithmetic that lays a palette out: the rules that place one of its parts along one axis
// when the part around it changes size, and the placing of a window of a new size so that the
// free space on each side keeps its proportion.
#pragma once

#include <vector>

#include "CoreGraphics/CGGeometry.h"
#include "Palette/PaletteWindowPosition.h"

namespace qvpalette {

// A part's extent along one axis.
struct Span {
  float start;
  float length;
  bool operator==(const Span&) const = default;
};

enum class CoordRule {
  Fixed,                // stays as it is
  Stretch,              // the far margin stays
  MoveWithEnd,          // keeps its length and its distance to the far end
  Scale,                // start and end scale with the enclosing part
  MoveWithEndShrink10,  // as MoveWithEnd, then 10 shorter at its start
  StretchPlus10,        // as Stretch, then 10 longer at its end
  Inset2,               // 2 in from each end
};

// The part's new span when the enclosing part, inOldSize long as the form has it, becomes
// inNewSize long. inSpan is the part's span as the form has it.
Span ApplyCoordRule(CoordRule inRule, Span inSpan, float inOldSize, float inNewSize);

// The start of a span inSize long in [inLow, inHigh], so that the gaps before and after it keep
// the proportion the span [inStart, inEnd] had; never outside the range where it fits.
double PlaceKeepingGapRatio(double inLow, double inHigh, double inStart, double inEnd, double inSize);

// The frame of the new size placed on the screen the old frame lies on most: across the whole
// width of the screen, and from its bottom to the top of its visible frame.
CGRect ScaleFrameToSize(const CGRect& inFrame, const CGSize& inSize, const std::vector<ScreenArea>& inScreens);

}  // namespace qvpalette
