#include "ClipboardSwitcher/ControlClickable.h"

#include <QMouseEvent>

void ControlClickable::mousePressEvent(QMouseEvent* inEvent) {
  inEvent->accept();
  if (mAction) mAction();
}
