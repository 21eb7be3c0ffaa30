#include "Views/HUDContent.h"

#include <QPainter>
#include <QPainterPath>

#include "Views/HUDDrawing.h"
#include "Views/HUDController.h"
#include "Views/HUDPanelBase.h"

HUDContent::HUDContent(QWidget* inParent) : QWidget(inParent) {}

void HUDContent::setFooter(const QString& inFooter) {
  if (inFooter == mFooter) return;
  mFooter = inFooter;
  update();
}

void HUDContent::paintEvent(QPaintEvent*) {
  if (!mController) return;
  HUDDrawing& drawing = mController->drawing();
  QPainter painter(this);
  const QRectF bounds = rect();
  const auto* panel = dynamic_cast<const HUDPanelBase*>(window());
  drawing.SaveContext(painter);
  if (panel && !panel->IsTranslucent()) {
    // Opaque: the panel's shape mask rounds the corners, so the whole view is filled, with no
    // half-covered edge pixels that would show dark without a compositing manager.
    QColor opaque = drawing.BackgroundColor();
    opaque.setAlphaF(1.0);
    painter.fillRect(bounds, opaque);
  } else {
    QPainterPath path;
    path.addRoundedRect(bounds, HUDPanelBase::kCornerRadius, HUDPanelBase::kCornerRadius);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, drawing.BackgroundColor());
  }
  drawing.RestoreContext(painter);
  drawing.DrawHUDTitle(painter, window()->windowTitle(), bounds);
  if (!mFooter.isNull()) drawing.DrawHUDFooter(painter, mFooter, bounds);
}
