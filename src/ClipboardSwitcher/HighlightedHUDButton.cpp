#include "ClipboardSwitcher/HighlightedHUDButton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <map>

HUDButtonTheme HUDButtonTheme::Gradient() {
  return {QColor::fromRgbF(0.75f, 0.75f, 0.75f, 0.6f), QColor::fromRgbF(0.32f, 0.32f, 0.32f, 0.9f),
          QColor::fromRgbF(0.12f, 0.12f, 0.12f, 0.9f), QColor(Qt::white)};
}

HUDButtonTheme HUDButtonTheme::Highlighted() {
  HUDButtonTheme theme = Gradient();
  theme.strokeColor = QColor::fromRgbF(1, 1, 1, 0.9f);
  return theme;
}

namespace HUDControlsThemeManager {

namespace {

std::map<QString, HUDButtonTheme>& Themes() {
  static std::map<QString, HUDButtonTheme> sThemes{{kGradientThemeKey, HUDButtonTheme::Gradient()}};
  return sThemes;
}

}  // namespace

void RegisterTheme(const QString& inKey, const HUDButtonTheme& inTheme) { Themes()[inKey] = inTheme; }

bool HasTheme(const QString& inKey) { return Themes().count(inKey) != 0; }

HUDButtonTheme Theme(const QString& inKey) {
  const auto found = Themes().find(inKey);
  return found == Themes().end() ? Themes().at(kGradientThemeKey) : found->second;
}

}  // namespace HUDControlsThemeManager

HUDThemedButton::HUDThemedButton(const QString& inText, QWidget* inParent) : QPushButton(inText, inParent) {
  setFocusPolicy(Qt::NoFocus);
  setMinimumHeight(22);
}

void HUDThemedButton::SetThemeKey(const QString& inKey) {
  mThemeKey = inKey;
  update();
}

void HUDThemedButton::paintEvent(QPaintEvent*) {
  const HUDButtonTheme theme = HUDControlsThemeManager::Theme(mThemeKey);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath path;
  path.addRoundedRect(frame, 5, 5);
  QLinearGradient gradient(frame.topLeft(), frame.bottomLeft());
  gradient.setColorAt(0, isDown() ? theme.gradientBottom : theme.gradientTop);
  gradient.setColorAt(1, isDown() ? theme.gradientTop : theme.gradientBottom);
  painter.fillPath(path, gradient);
  painter.setPen(QPen(theme.strokeColor, 1));
  painter.drawPath(path);
  QColor text = theme.textColor;
  if (!isEnabled()) text.setAlphaF(0.35f);
  painter.setPen(text);
  painter.drawText(rect(), Qt::AlignCenter, this->text());
}

void HighlightedHUDButton::mousePressEvent(QMouseEvent* inEvent) {
  if (inEvent->button() == Qt::LeftButton && mWillMouseDown && isEnabled()) mWillMouseDown(this);
  QPushButton::mousePressEvent(inEvent);
}
