#include "Utility/HackView.h"

#include <QEvent>
#include <QPainter>

#include "CoreFoundation/CFQt.h"
#include "CFMethods/CFContainer.h"
#include "XCAF/XErrorHandler.h"

namespace {

// "<Class: 0x...>", as the log names an object.
CFStringRef CopyObjectText(const char* inClass, const void* inObject) {
  return CFStringCreateWithQString(QString::asprintf("<%s: %p>", inClass, inObject));
}

void LogWithObject(CFStringRef inFormat, const char* inClass, const void* inObject) {
  CFCS object(CopyObjectText(inClass, inObject));
  XLogLineFormat(true, inFormat, object.Get());
}

// Leaving a parent shows as a parent change to none.
bool IsRemovalFromParent(const QEvent* inEvent, const QWidget* inWidget) {
  return inEvent->type() == QEvent::ParentChange && !inWidget->parentWidget();
}

}  // namespace

HackView::HackView(QWidget* inParent) : QWidget(inParent) {}

HackView::~HackView() { LogWithObject(CFSTR("HackView dealloc %@"), "HackView", this); }

void HackView::paintEvent(QPaintEvent*) {
  LogWithObject(CFSTR("HackView drawRect %@"), "HackView", this);
  QPainter painter(this);
  painter.fillRect(rect(), QColor::fromRgbF(1.0, 0.0, 1.0, 0.3));
}

bool HackView::event(QEvent* inEvent) {
  if (IsRemovalFromParent(inEvent, this)) LogWithObject(CFSTR("HackView removeFromSuperview %@"), "HackView", this);
  return QWidget::event(inEvent);
}

HackButton::HackButton(QWidget* inParent) : QPushButton(inParent) {}

HackButton::~HackButton() { XLogLineFormat(true, CFSTR("HackButton dealloc")); }

bool HackButton::event(QEvent* inEvent) {
  if (IsRemovalFromParent(inEvent, this)) XLogLineFormat(true, CFSTR("HackButton removeFromSuperview"));
  return QPushButton::event(inEvent);
}
