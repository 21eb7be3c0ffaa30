// How a HUD looks: its base colour and the colours derived from it, the text styles, and the
// title, footer, button captions and the rounded name capsule of a switcher's selected item.
// Every controller owns one and hands it to its views. Drawing that changes pixels of a HUD's
// background goes between SaveContext and RestoreContext, which paint in copy mode so that
// translucent colours replace what lies below instead of darkening it.
//
// Geometry is given the way the HUDs are designed: inside a view, from its bottom-left corner
// with y growing upwards (see CocoaGeometry.h); inBounds names the view's area.
#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QString>

#include "CoreGraphics/CGGeometry.h"

class HUDDrawing {
 public:
  // A text style: font, colour, line alignment and shadow.
  struct TextStyle {
    QFont font;
    QColor color;
    Qt::Alignment alignment;
    QPointF shadowOffset;  // y upwards, as designed
    double shadowBlurRadius;
    QColor shadowColor;
  };
  // Where a name capsule goes (bottom-left view coordinates) and the text it holds.
  struct NameCapsule {
    double x = 0;
    double width = 0;
    QString shownText;  // the name, or its start followed by "…" when the band is too narrow
  };

  static constexpr double kCapsuleMargins = 24;
  static constexpr double kCapsuleHeight = 18;

  // Black at alpha 0.5.
  HUDDrawing();
  explicit HUDDrawing(const QColor& inColor);
  virtual ~HUDDrawing();
  HUDDrawing(const HUDDrawing&) = delete;
  HUDDrawing& operator=(const HUDDrawing&) = delete;

  void SaveContext(QPainter& inPainter);
  void RestoreContext(QPainter& inPainter);
  int SavedContextDepth() const { return mContextSaved; }

  // Background, selected background and selected outline belong inside a context bracket.
  QColor BackgroundColor() const;
  QColor BlackShadowColor() const;
  QColor WhiteShadowColor() const;
  QColor SelectedBackgroundColorDown(bool inDown) const;
  QColor SelectedOutlineColorDown(bool inDown) const;

  TextStyle HUDTitleStyle() const;
  TextStyle HUDButtonTextStyle(Qt::Alignment inAlignment) const;
  TextStyle ProgramSwitcherNameStyle() const;

  double GetHUDTitleWidth(const QString& inText) const;
  double GetButtonTextWidth(const QString& inText) const;
  // The name's width plus the capsule's margins.
  double GetProgramSwitcherNameWidth(const QString& inText) const;

  // The strip 16 points high whose top is 3 points below the top edge of the bounds.
  static CGRect HUDTitleRect(const CGRect& inBounds);
  // The strip 16 points high 2 points above the bottom edge.
  static CGRect HUDFooterRect(const CGRect& inBounds);
  // The strip 18 points high whose top is 1 point below the top edge.
  static CGRect HUDButtonTextRect(const CGRect& inBounds);

  void DrawHUDTitle(QPainter& inPainter, const QString& inText, const QRectF& inBounds);
  void DrawHUDFooter(QPainter& inPainter, const QString& inText, const QRectF& inBounds);
  void DrawHUDButtonText(QPainter& inPainter, const QString& inText, const QRectF& inBounds, Qt::Alignment inAlignment);

  // Places the capsule of a name in the band [inLeft, inRight], centred on inMid where it fits:
  // pinned to the right end first, then to the left end, centred on the band when wider than it.
  NameCapsule LayOutProgramSwitcherName(const QString& inName, double inLeft, double inMid, double inRight) const;
  // Draws the capsule with its lower edge at inBottom (bottom-left coordinates inside inBounds).
  // Virtual so that a view's tests can see which capsules it asks for.
  virtual void DrawProgramSwitcherName(QPainter& inPainter, const QRectF& inBounds, const QString& inName,
                                       double inLeft, double inMid, double inRight, double inBottom,
                                       bool inSelected = false, bool inDown = false);

 private:
  void DrawText(QPainter& inPainter, const QString& inText, const CGRect& inRect, const QRectF& inBounds,
                const TextStyle& inStyle);
  double TextWidth(const QString& inText, const TextStyle& inStyle) const;

  QColor mColor;
  int mContextSaved = 0;
};
