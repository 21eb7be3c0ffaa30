// What the icon-array views need of a HUD's look: the highlight colours, the name capsule and its
// width, and the bracket inside which they paint over the translucent background. Coordinates
// are the view's own, y upwards from its lower edge; inViewHeight converts them for the painter.
#pragma once

#include <QColor>
#include <QPainter>
#include <QString>

class IconArrayDrawing {
 public:
  virtual ~IconArrayDrawing() = default;

  virtual void SaveContext(QPainter& ioPainter) = 0;
  virtual void RestoreContext(QPainter& ioPainter) = 0;
  virtual QColor SelectedBackgroundColorDown(bool inDown) = 0;
  virtual QColor SelectedOutlineColorDown(bool inDown) = 0;
  // The width of the name in the name style plus the capsule's margins.
  virtual double GetProgramSwitcherNameWidth(const QString& inName) = 0;
  // The name capsule in the band [left, right], centred on mid where it fits, its lower edge at
  // bottom.
  virtual void DrawProgramSwitcherName(QPainter& ioPainter, double inViewHeight, const QString& inName, double inLeft,
                                       double inMid, double inRight, double inBottom, bool inSelected,
                                       bool inDown) = 0;
};
