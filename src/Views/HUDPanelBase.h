// The window of every HUD: a top-level that the window manager leaves alone (no frame, no
// task-bar entry, above everything, outside its focus rules), made once and kept hidden between
// showings. Where a compositing manager runs, a transparent panel is translucent with rounded
// corners and fades out by window opacity; where none runs, it is opaque, its corners cut by a
// shape mask, and it closes without a fade.
//
// Once one of the close operations has run the panel is closing until it is shown again, and
// the controller ignores keys, repeats and rebuilds meanwhile (IsClosing).
#pragma once

#include <QWidget>
#include <memory>

#include "CoreFoundation/RunLoop.h"

class HUDPanelController;

class HUDPanelBase : public QWidget {
 public:
  static constexpr double kDefaultFadeOutPeriod = 0.2;
  static constexpr double kFadeOutTick = 0.005;
  // The corner radius of the panel's rounded background.
  static constexpr double kCornerRadius = 28;

  ~HUDPanelBase() override;

  void SetController(HUDPanelController* inController) { mController = inController; }
  HUDPanelController* Controller() const { return mController; }
  bool ForceKey() const;
  bool TransparentWindow() const;

  double fadeOutPeriod() const { return mFadeOutPeriod; }
  void setFadeOutPeriod(double inSeconds) { mFadeOutPeriod = inSeconds; }
  void SetCloseOnResignKey(bool inClose) { mCloseOnResignKey = inClose; }

  // Shows the panel, translucent or opaque as the screen allows now, above everything; takes
  // the keyboard focus when ForceKey says so. A panel shown again starts afresh.
  void MakeKeyAndOrderFront();
  // Whether the panel shows translucent this time (a compositing manager ran when it was shown).
  bool IsTranslucent() const { return mTranslucent; }

  bool IsClosing() const { return mClosing; }
  // Closes at once, without a fade; stops a fade that runs.
  void CloseWindowNow();
  // Marks the start of the fade, at the start of a commit, so that the fade runs while the
  // commit works. A fade already started keeps its start.
  void StartClosingWindow();
  // Sets the opacity to the fade's position; true when the fade is complete.
  bool SetCloseFade();
  // Fades out and closes; on an opaque panel, closes at once. Calling it again while its fade
  // runs does nothing more.
  void CloseWindow();
  bool IsFading() const { return mFadeOutTimer && mFadeOutTimer->IsScheduled(); }
  // The opacity the fade last set (1 before any).
  double FadeAlpha() const { return mFadeAlpha; }

 protected:
  HUDPanelBase(HUDPanelController* inController, Qt::WindowFlags inFlags, QWidget* inParent = nullptr);
  void changeEvent(QEvent* inEvent) override;
  void resizeEvent(QResizeEvent* inEvent) override;

 private:
  void FadeOut();
  void ClosePanel();
  void UpdateShape();

  HUDPanelController* mController = nullptr;
  bool mClosing = false;
  double mStartClosingAt = 0;  // on the run loop's monotonic clock; 0 = not started
  std::unique_ptr<qvcf::RunLoopTimer> mFadeOutTimer;
  bool mCloseOnResignKey = false;
  double mFadeOutPeriod = kDefaultFadeOutPeriod;
  bool mTranslucent = false;
  double mFadeAlpha = 1;
};

// The HUD panel without a frame, whatever its form asks for.
class HUDPanel : public HUDPanelBase {
 public:
  explicit HUDPanel(HUDPanelController* inController = nullptr);
};
