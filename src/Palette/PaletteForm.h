// The form "MacroPalette": the eight parts every palette is made of, where the form puts them,
// and which part each lies in. Frames are in the enclosing part's bottom-left coordinates; the
// content is the whole window.
#pragma once

#include <array>

#include "CoreGraphics/CGGeometry.h"

namespace qvpalette {

enum PalettePart : int {
  kPartContent = 0,
  kPartTitleBar,
  kPartClose,
  kPartTitle,
  kPartLaunch,
  kPartBackground,
  kPartMatrix,
  kPartIcon,
  kPartCount
};

struct PalettePartForm {
  CGRect frame;
  int superview;  // the content lies in itself
};

inline constexpr double kFormWidth = 150;
inline constexpr double kFormHeight = 90;
inline constexpr double kFormTitleBarHeight = 20;

inline constexpr std::array<PalettePartForm, kPartCount> kPaletteForm = {{
    {{{0, 0}, {kFormWidth, kFormHeight}}, kPartContent},
    {{{0, kFormHeight - kFormTitleBarHeight}, {kFormWidth, kFormTitleBarHeight}}, kPartContent},
    {{{4, 3}, {14, 14}}, kPartTitleBar},
    {{{22, 2}, {kFormWidth - 44, 16}}, kPartTitleBar},
    {{{kFormWidth - 18, 3}, {14, 14}}, kPartTitleBar},
    {{{0, 0}, {kFormWidth, kFormHeight - kFormTitleBarHeight}}, kPartContent},
    {{{2, 2}, {kFormWidth - 4, kFormHeight - kFormTitleBarHeight - 4}}, kPartBackground},
    // Sized so that in the 52 x 62 tile it is a 32-point square 10 in from the lower left.
    {{{10, 10}, {kFormWidth - 20, kFormHeight - 30}}, kPartContent},
}};

}  // namespace qvpalette
