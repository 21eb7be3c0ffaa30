#include "Utility/NSViewExtensions.h"

#include <QMetaObject>
#include <QString>
#include <QTransform>
#include <QVariant>

#include "CoreFoundation/CFQt.h"
#include "CoreFoundation/CFString.h"
#include "CFMethods/CFContainer.h"
#include "CFMethods/XAssert.h"
#include "XCAF/XErrorHandler.h"

namespace {

QList<QWidget*> Subviews(const QWidget* inView) {
  return inView->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
}

QString ClassChain(const QObject* inObject) {
  QString chain;
  for (const QMetaObject* meta = inObject->metaObject(); meta; meta = meta->superClass()) {
    if (!chain.isEmpty()) chain += QLatin1Char(':');
    chain += QLatin1String(meta->className());
  }
  return chain;
}

// What a title would be: a "title" property, else the "text" a button or field shows.
QString TitleOf(const QWidget* inView) {
  for (const char* name : {"title", "text"}) {
    const QVariant value = inView->property(name);
    if (value.isValid() && value.canConvert<QString>()) return value.toString();
  }
  return QStringLiteral("~");
}

}  // namespace

bool IsOrOwnsFirstResponder(const QWidget* inView) {
  const QWidget* focus = inView->window()->focusWidget();
  return focus && (focus == inView || inView->isAncestorOf(focus));
}

bool IsHiddenOrHasHiddenAncestorOrIsNotInWindow(const QWidget* inView) {
  return !inView->isVisible() || inView->window()->isMinimized();
}

void SetFrameFromTopLeftPoint(QWidget* inView, const QPoint& inPoint) { inView->move(inPoint); }

UInt32 FlipAutoresizingMask(UInt32 inMask) { return inMask ^ (kViewMinYMargin | kViewMaxYMargin); }

void FlippedAwakeFromNib(QWidget* inView) {
  const int height = inView->height();
  for (QWidget* child : Subviews(inView)) child->move(child->x(), height - (child->y() + child->height()));
}

void SetScaleToSize(QPainter& ioPainter, const QSizeF& inSize) {
  ioPainter.setWorldTransform(QTransform::fromScale(inSize.width(), inSize.height()));
}

QImage ImageWithSubviews(QWidget* inView) {
  const QImage image = inView->grab(inView->rect()).toImage();
  XAssert( !image.isNull() );
  return image;
}

CFStringRef CopyLongDescription(const QWidget* inView) {
  const QRect frame = inView->geometry();
  const QString text = QStringLiteral("<%1: %2> {{%3, %4}, {%5, %6}}%7 %8")
                           .arg(ClassChain(inView))
                           .arg(QString::asprintf("%p", static_cast<const void*>(inView)))
                           .arg(frame.x())
                           .arg(frame.y())
                           .arg(frame.width())
                           .arg(frame.height())
                           .arg(inView->isHidden() ? QStringLiteral(" (HIDDEN)") : QString())
                           .arg(TitleOf(inView));
  return CFStringCreateWithQString(text);
}

void Dump(const QWidget* inView) { DumpWithText(inView, CFSTR(""), CFSTR("")); }

void DumpWithText(const QWidget* inView, CFStringRef inText, CFStringRef inIndent) {
  CFCS description(CopyLongDescription(inView));
  XLogLineFormat(true, CFSTR("%@%@"), inText, description.Get());
  CFCS childIndent(CFStringCreateWithFormat(kCFAllocatorDefault, NULL, CFSTR("  %@"), inIndent));
  int index = 0;
  for (const QWidget* child : Subviews(inView)) {
    CFCS childText(CFStringCreateWithFormat(kCFAllocatorDefault, NULL, CFSTR("%@%d: "), childIndent.Get(), index++));
    DumpWithText(child, childText.Get(), childIndent.Get());
  }
}
