#include "Views/HUDWhiteView.h"

#include <QPainter>

#include "Views/HUDController.h"
#include "Views/HUDDrawing.h"

void HUDWhiteView::paintEvent(QPaintEvent*) {
  if (!mController) return;
  HUDDrawing& drawing = mController->drawing();
  QPainter painter(this);
  drawing.SaveContext(painter);
  painter.fillRect(rect(), drawing.SelectedOutlineColorDown(false));
  drawing.RestoreContext(painter);
}
