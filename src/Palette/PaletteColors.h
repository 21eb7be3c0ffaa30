// The palettes' colours, all grey with some transparency.
#pragma once

#include <QColor>

namespace PaletteColors {

// The outline of the rounded window.
inline QColor BackgroundFrameColor() { return QColor::fromRgbF(0.8f, 0.8f, 0.8f, 0.5f); }
// Behind the entries.
inline QColor BackgroundColor() { return QColor::fromRgbF(0.07f, 0.07f, 0.07f, 0.88f); }
inline QColor TitleBarColor() { return QColor::fromRgbF(0.08f, 0.08f, 0.08f, 0.84f); }
// The line under the title bar.
inline QColor TitleBarLineColor() { return QColor::fromRgbF(0.15f, 0.15f, 0.15f, 0.84f); }
// A pressed entry.
inline QColor ButtonSelectedColor() { return QColor::fromRgbF(0.5f, 0.5f, 0.5f, 0.9f); }

}  // namespace PaletteColors
