// The heads-up display that says a macro group was switched on or off by its toggle macro: a
// HUD panel in the state's colour (green when enabled, red when disabled by default) with the
// group's name, centred on the screen, shown for a second and then faded out.
#pragma once

#include <QColor>
#include <QString>
#include <memory>

#include "CoreFoundation/RunLoop.h"
#include "Views/HUDPanelController.h"

class HUDContent;
class HUDDrawing;
class HUDPanel;
class QLabel;

class ToggleMacroGroupHUD : public HUDPanelController {
 public:
  static constexpr double kShownSeconds = 1.0;
  static constexpr double kFadeOutSeconds = 0.35;

  // Shows a new HUD, which frees itself once its panel has closed.
  static ToggleMacroGroupHUD* Show(const QString& inGroupName, bool inEnabled);
  // The HUDs open now, for tests.
  static int CountOpen();

  HUDPanelBase* panel() override;
  HUDDrawing& drawing() override { return *mDrawing; }
  bool TransparentWindow() const override { return true; }
  void windowWillClose() override;

  QString GroupName() const;
  QString StateText() const;
  QColor Color() const { return mColor; }

 private:
  ToggleMacroGroupHUD(const QString& inGroupName, bool inEnabled);
  ~ToggleMacroGroupHUD() override;

  QColor mColor;
  std::unique_ptr<HUDDrawing> mDrawing;
  std::unique_ptr<HUDPanel> mPanel;
  HUDContent* mBackground = nullptr;
  QLabel* mState = nullptr;
  QLabel* mGroup = nullptr;
  qvcf::RunLoopTimer mCloseTimer;
  qvcf::RunLoopTimer mFreeTimer;
};
