// Geometry and diagnosis helpers on widgets. Qt places a child by its top-left corner, measured
// from the top of its parent, as the views these helpers came from were placed after flipping.
#pragma once

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QSizeF>
#include <QWidget>

#include "CoreFoundation/CFBase.h"

// Margin flags of an autoresizing mask, for layouts that keep one.
enum : UInt32 {
  kViewMinXMargin = 1,
  kViewWidthSizable = 2,
  kViewMaxXMargin = 4,
  kViewMinYMargin = 8,
  kViewHeightSizable = 16,
  kViewMaxYMargin = 32,
};

// The window's focus widget is the widget or lies inside it.
bool IsOrOwnsFirstResponder(const QWidget* inView);
// It or an ancestor is hidden, or its window is not shown (or is minimised).
bool IsHiddenOrHasHiddenAncestorOrIsNotInWindow(const QWidget* inView);
// Places the widget's top-left corner at the point of its parent.
void SetFrameFromTopLeftPoint(QWidget* inView, const QPoint& inPoint);
// Swaps the top and bottom margin flags (both flags toggle together).
UInt32 FlipAutoresizingMask(UInt32 inMask);
// Mirrors every child top to bottom inside the widget, keeping x and sizes: a layout made for
// a bottom-left origin then looks as it was drawn.
void FlippedAwakeFromNib(QWidget* inView);
// The painter's unit square becomes inSize: one unit is that many pixels each way.
void SetScaleToSize(QPainter& ioPainter, const QSizeF& inSize);
// The widget drawn with all its children, wherever a scroll area has scrolled it.
QImage ImageWithSubviews(QWidget* inView);
// "<Class:Super:...: 0x...> {{x, y}, {w, h}} (HIDDEN) title": the title or text, else "~".
CFStringRef CopyLongDescription(const QWidget* inView);
// The widget tree to the system log, one line per widget, children indented by two spaces.
void Dump(const QWidget* inView);
void DumpWithText(const QWidget* inView, CFStringRef inText, CFStringRef inIndent);
