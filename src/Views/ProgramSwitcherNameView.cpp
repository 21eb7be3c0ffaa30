#include "Views/ProgramSwitcherNameView.h"

#include <QPainter>

#include "Views/HUDController.h"
#include "Views/HUDDrawing.h"

void ProgramSwitcherNameView::paintEvent(QPaintEvent*) {
  if (!mController || mName.isNull()) return;
  HUDDrawing& drawing = mController->drawing();
  QPainter painter(this);
  const QRectF bounds = rect();
  drawing.SaveContext(painter);
  // mid at the left edge: the capsule starts there unless it is wider than the view.
  const double left = bounds.x(), right = bounds.x() + bounds.width();
  const double bottom = bounds.y() + (bounds.height() - 28) / 2 + 6;
  drawing.DrawProgramSwitcherName(painter, bounds, mName, left, left, right, bottom);
  drawing.RestoreContext(painter);
}
