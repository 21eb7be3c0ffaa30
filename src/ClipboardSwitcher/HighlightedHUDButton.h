// The HUD-style buttons of the switcher's form and their themes. A button is drawn by the theme
// its key names in the theme manager: "gradientTheme", the plain dark gradient, and the
// switcher's own "HighlightedHUDButtonTheme", the same with a bright border, which marks the
// button of the window's mode. A highlighted HUD button tells its owner before it tracks the
// mouse, so that the owner can switch its mode before the button's action runs.
#pragma once

#include <QColor>
#include <QPushButton>
#include <QString>
#include <functional>

struct HUDButtonTheme {
  QColor strokeColor;
  QColor gradientTop;
  QColor gradientBottom;
  QColor textColor;

  // The dark gradient of the HUD controls.
  static HUDButtonTheme Gradient();
  // The gradient with a white border at alpha 0.9.
  static HUDButtonTheme Highlighted();
};

namespace HUDControlsThemeManager {

inline const QString kGradientThemeKey = QStringLiteral("gradientTheme");
inline const QString kHighlightedHUDButtonThemeKey = QStringLiteral("HighlightedHUDButtonTheme");

// "gradientTheme" is always there.
void RegisterTheme(const QString& inKey, const HUDButtonTheme& inTheme);
bool HasTheme(const QString& inKey);
// The theme under the key, else the gradient theme.
HUDButtonTheme Theme(const QString& inKey);

}  // namespace HUDControlsThemeManager

class HUDThemedButton : public QPushButton {
 public:
  explicit HUDThemedButton(const QString& inText, QWidget* inParent = nullptr);
  const QString& ThemeKey() const { return mThemeKey; }
  void SetThemeKey(const QString& inKey);

 protected:
  void paintEvent(QPaintEvent* inEvent) override;

 private:
  QString mThemeKey = HUDControlsThemeManager::kGradientThemeKey;
};

class HighlightedHUDButton : public HUDThemedButton {
 public:
  using WillMouseDown = std::function<void(HighlightedHUDButton*)>;
  using HUDThemedButton::HUDThemedButton;
  // The owner's highlightedHUDButtonWillMouseDown.
  void SetWillMouseDown(WillMouseDown inTarget) { mWillMouseDown = std::move(inTarget); }

 protected:
  void mousePressEvent(QMouseEvent* inEvent) override;

 private:
  WillMouseDown mWillMouseDown;
};
