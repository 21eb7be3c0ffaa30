#include "Utility/NSClipViewExtensions.h"

#include <QAbstractScrollArea>

#include "CFMethods/XAssert.h"

QAbstractScrollArea* ImmediateEnclosingScrollView(const QWidget* inClipView) {
  if (auto* area = qobject_cast<QAbstractScrollArea*>(inClipView ? inClipView->parentWidget() : nullptr)) return area;
  XAssert( false );
  return nullptr;
}
