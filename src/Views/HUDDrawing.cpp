#include "Views/HUDDrawing.h"

#include <QFontMetricsF>
#include <QPainterPath>

#include "CFMethods/XAssert.h"
#include "Views/CocoaGeometry.h"

namespace {

constexpr QChar kEllipsis(0x2026);

QFont BoldSystemFont(double inPointSize) {
  QFont font;  // the application's (system) font
  font.setPointSizeF(inPointSize);
  font.setBold(true);
  return font;
}

// The colour with its hue and saturation, the given brightness and alpha.
QColor WithBrightness(const QColor& inColor, double inSaturation, double inBrightness, double inAlpha) {
  return QColor::fromHsvF(inColor.hsvHueF() < 0 ? 0 : inColor.hsvHueF(), inSaturation, inBrightness, inAlpha);
}

}  // namespace

HUDDrawing::HUDDrawing() : HUDDrawing(QColor::fromRgbF(0, 0, 0, 0.5)) {}

HUDDrawing::HUDDrawing(const QColor& inColor) : mColor(inColor.toRgb()) { XAssert(mContextSaved == 0); }

HUDDrawing::~HUDDrawing() { XAssert(mContextSaved == 0); }

void HUDDrawing::SaveContext(QPainter& inPainter) {
  inPainter.save();
  if (mContextSaved == 0) inPainter.setCompositionMode(QPainter::CompositionMode_Source);
  ++mContextSaved;
}

void HUDDrawing::RestoreContext(QPainter& inPainter) {
  XAssert(mContextSaved > 0);
  if (mContextSaved > 0) {
    --mContextSaved;
    inPainter.restore();
  }
}

QColor HUDDrawing::BackgroundColor() const {
  XAssert(mContextSaved);
  return mColor;
}

QColor HUDDrawing::BlackShadowColor() const { return WithBrightness(mColor, mColor.hsvSaturationF(), 0.05, 1.0); }

QColor HUDDrawing::WhiteShadowColor() const { return WithBrightness(mColor, mColor.hsvSaturationF() / 3, 0.85, 1.0); }

QColor HUDDrawing::SelectedBackgroundColorDown(bool inDown) const {
  XAssert(mContextSaved);
  return WithBrightness(mColor, mColor.hsvSaturationF(), mColor.valueF() / (inDown ? 4 : 2), 0.75);
}

QColor HUDDrawing::SelectedOutlineColorDown(bool inDown) const {
  XAssert(mContextSaved);
  const double white = inDown ? 0.7 : 1.0;
  return QColor::fromRgbF(white, white, white, 0.8);
}

HUDDrawing::TextStyle HUDDrawing::HUDTitleStyle() const {
  return {BoldSystemFont(11), Qt::white, Qt::AlignHCenter, QPointF(0, 0), 1.0, BlackShadowColor()};
}

HUDDrawing::TextStyle HUDDrawing::HUDButtonTextStyle(Qt::Alignment inAlignment) const {
  return {BoldSystemFont(13), Qt::white, inAlignment, QPointF(0, 0), 0.1, Qt::white};
}

HUDDrawing::TextStyle HUDDrawing::ProgramSwitcherNameStyle() const {
  return {BoldSystemFont(14), Qt::white, Qt::AlignHCenter, QPointF(2, -2), 1.0, BlackShadowColor()};
}

double HUDDrawing::TextWidth(const QString& inText, const TextStyle& inStyle) const {
  return QFontMetricsF(inStyle.font).horizontalAdvance(inText);
}

double HUDDrawing::GetHUDTitleWidth(const QString& inText) const { return TextWidth(inText, HUDTitleStyle()); }

double HUDDrawing::GetButtonTextWidth(const QString& inText) const {
  return TextWidth(inText, HUDButtonTextStyle(Qt::AlignLeft));
}

double HUDDrawing::GetProgramSwitcherNameWidth(const QString& inText) const {
  return TextWidth(inText, ProgramSwitcherNameStyle()) + kCapsuleMargins;
}

CGRect HUDDrawing::HUDTitleRect(const CGRect& inBounds) {
  return CGRectMake(inBounds.origin.x, inBounds.origin.y + inBounds.size.height - 3 - 16, inBounds.size.width, 16);
}

CGRect HUDDrawing::HUDFooterRect(const CGRect& inBounds) {
  return CGRectMake(inBounds.origin.x, inBounds.origin.y + 2, inBounds.size.width, 16);
}

CGRect HUDDrawing::HUDButtonTextRect(const CGRect& inBounds) {
  return CGRectMake(inBounds.origin.x, inBounds.origin.y + inBounds.size.height - 1 - 18, inBounds.size.width, 18);
}

void HUDDrawing::DrawText(QPainter& inPainter, const QString& inText, const CGRect& inRect, const QRectF& inBounds,
                          const TextStyle& inStyle) {
  const QRectF rect = qvviews::WidgetRectFromCocoa(inRect, inBounds);
  // One line, clipped at its end.
  const int flags = int(inStyle.alignment | Qt::AlignVCenter | Qt::TextSingleLine);
  inPainter.save();
  inPainter.setClipRect(rect, Qt::IntersectClip);
  inPainter.setFont(inStyle.font);
  // The shadow's offset is designed upwards; a blur wider than a hair shows as a halo around it.
  const QPointF offset(inStyle.shadowOffset.x(), -inStyle.shadowOffset.y());
  inPainter.setPen(inStyle.shadowColor);
  if (inStyle.shadowBlurRadius >= 0.5) {
    QColor halo = inStyle.shadowColor;
    halo.setAlphaF(halo.alphaF() * 0.5);
    inPainter.setPen(halo);
    const double r = inStyle.shadowBlurRadius;
    for (QPointF spread : {QPointF(r, 0), QPointF(-r, 0), QPointF(0, r), QPointF(0, -r)})
      inPainter.drawText(rect.translated(offset + spread), flags, inText);
  } else {
    inPainter.drawText(rect.translated(offset), flags, inText);
  }
  inPainter.setPen(inStyle.color);
  inPainter.drawText(rect, flags, inText);
  inPainter.restore();
}

void HUDDrawing::DrawHUDTitle(QPainter& inPainter, const QString& inText, const QRectF& inBounds) {
  DrawText(inPainter, inText, HUDTitleRect(qvviews::CocoaRectFromWidget(inBounds, inBounds)), inBounds, HUDTitleStyle());
}

void HUDDrawing::DrawHUDFooter(QPainter& inPainter, const QString& inText, const QRectF& inBounds) {
  DrawText(inPainter, inText, HUDFooterRect(qvviews::CocoaRectFromWidget(inBounds, inBounds)), inBounds,
           HUDTitleStyle());
}

void HUDDrawing::DrawHUDButtonText(QPainter& inPainter, const QString& inText, const QRectF& inBounds,
                                   Qt::Alignment inAlignment) {
  DrawText(inPainter, inText, HUDButtonTextRect(qvviews::CocoaRectFromWidget(inBounds, inBounds)), inBounds,
           HUDButtonTextStyle(inAlignment));
}

HUDDrawing::NameCapsule HUDDrawing::LayOutProgramSwitcherName(const QString& inName, double inLeft, double inMid,
                                                             double inRight) const {
  const TextStyle style = ProgramSwitcherNameStyle();
  const double width = TextWidth(inName, style);
  NameCapsule capsule;
  capsule.shownText = inName;
  const double limit = inRight - inLeft - kCapsuleMargins;
  if (width > limit) {
    capsule.shownText.append(kEllipsis);
    while (capsule.shownText.size() > 1 && TextWidth(capsule.shownText, style) > limit)
      capsule.shownText.remove(capsule.shownText.size() - 2, 1);
  }
  // The capsule keeps the whole name's width, also when its text was shortened.
  capsule.width = width + kCapsuleMargins;
  capsule.x = inMid - width / 2 - kCapsuleMargins / 2;
  if (capsule.x + capsule.width > inRight) capsule.x = inRight - capsule.width;
  if (capsule.x < inLeft) capsule.x = inLeft;
  if (capsule.width > inRight - inLeft) capsule.x = (inLeft + inRight) / 2 - capsule.width / 2;
  return capsule;
}

void HUDDrawing::DrawProgramSwitcherName(QPainter& inPainter, const QRectF& inBounds, const QString& inName,
                                         double inLeft, double inMid, double inRight, double inBottom, bool inSelected,
                                         bool inDown) {
  const NameCapsule capsule = LayOutProgramSwitcherName(inName, inLeft, inMid, inRight);
  CGRect rect = CGRectMake(capsule.x, inBottom, capsule.width, kCapsuleHeight);
  SaveContext(inPainter);
  inPainter.setCompositionMode(QPainter::CompositionMode_Source);
  if (inSelected) {
    QPainterPath path;
    path.addRoundedRect(qvviews::WidgetRectFromCocoa(rect, inBounds), kCapsuleHeight / 2, kCapsuleHeight / 2);
    inPainter.setRenderHint(QPainter::Antialiasing);
    inPainter.fillPath(path, SelectedBackgroundColorDown(inDown));
  }
  // Pressed: one point right and one down.
  if (inDown) {
    rect.origin.x += 1;
    rect.origin.y -= 1;
  }
  rect.origin.y += 1;
  DrawText(inPainter, capsule.shownText, rect, inBounds, ProgramSwitcherNameStyle());
  RestoreContext(inPainter);
}
