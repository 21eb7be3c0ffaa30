// The one animation of layout changes of views and windows: views and windows move and resize
// towards end frames, windows fade through their opacity, and views fade through a picture of
// themselves put in their place (or slide: the picture is covered or uncovered from the bottom,
// its top edge staying). The builders below make the lists for the two changes needed
// everywhere, a new height and hiding or showing, so that the views after the changed one, its
// containers and at last its window follow.
//
// Frames are Qt's: a view's top-left corner in its parent, y growing downwards, and a window's
// client area on the screen. A view that grows does so at its bottom, pushing the views below it
// down; a window that grows keeps its top edge where it is.
//
// A blocking play runs its frames synchronously, inside StartAnimation, and nothing else runs
// meanwhile (there is no nested event loop); a non-blocking one steps from the run loop.
#pragma once

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QLabel;

namespace qvcf {
class RunLoopTimer;
}

// One entry of a list: a view or a window (a widget that is a window counts as the window).
struct VqViewAnimationEntry {
  enum class Effect { None, FadeIn, FadeOut };

  QPointer<QWidget> target;
  // When an end frame is given without a start frame, the target's frame when the list is
  // accepted is the start.
  std::optional<QRect> startFrame;
  std::optional<QRect> endFrame;
  Effect effect = Effect::None;
  // A view's fade is a slide.
  bool slide = false;
  // Gets the focus when the fade-in of a view ends, and while the view's picture is taken.
  QPointer<QWidget> firstResponder;
};

using VqViewAnimationList = std::vector<VqViewAnimationEntry>;

class VqViewAnimation {
 public:
  static constexpr double kDefaultDuration = 0.5;
  // The length of every layout change played by ProcessZXAnimations.
  static constexpr float kLayoutDuration = 0.3f;
  // The pace of the steps.
  static constexpr double kStepInterval = 1.0 / 60.0;

  // Duration 0.5 s, ease in and out, not blocking, both flags on.
  explicit VqViewAnimation(const VqViewAnimationList& inAnimations);
  ~VqViewAnimation();
  VqViewAnimation(const VqViewAnimation&) = delete;
  VqViewAnimation& operator=(const VqViewAnimation&) = delete;

  // Entries without a view or window are dropped; the list is kept in order.
  const VqViewAnimationList& ViewAnimations() const { return mViewAnimations; }

  void SetDuration(double inSeconds) { mDuration = inSeconds; }
  double Duration() const { return mDuration; }
  void SetBlocking(bool inBlocking) { mBlocking = inBlocking; }
  bool IsBlocking() const { return mBlocking; }
  bool ContinuouslyUpdatesFadingViews() const { return mContinuouslyUpdatesFadingViews; }
  void SetContinuouslyUpdateFadingViews(bool inUpdate) { mContinuouslyUpdatesFadingViews = inUpdate; }
  bool OrdersOutFadedWindows() const { return mOrdersOutFadedWindows; }
  void SetOrdersOutFadedWindows(bool inOrderOut) { mOrdersOutFadedWindows = inOrderOut; }

  // The ease-in-out value of a linear progress.
  static double CurvedValue(double inProgress);

  // One step: frames follow the curved progress, fades the linear one.
  void SetCurrentProgress(double inProgress);
  double CurrentProgress() const { return mProgress; }
  // Takes the pictures of the fading views before the first step.
  void PreflightAnimation();
  // Blocking: returns after the last step. Otherwise the steps follow from the run loop.
  void StartAnimation();
  // A running animation jumps to its end state.
  void StopAnimation();
  bool IsAnimating() const { return mAnimating; }

  // True and the interpolated frame when the view's entry has an end frame; otherwise false and
  // the view's frame as it stands.
  bool HasFrameForViewAtProgress(QWidget* inView, double inProgress, QRect* outFrame) const;
  // The first entry for the widget, or NULL.
  const VqViewAnimationEntry* ViewAnimationForView(const QWidget* inView) const;
  // The frame between two at a progress, whole pixels; an edge that both frames share at their
  // far side (right or bottom) stays exactly in place.
  static QRect InterpolatedFrame(const QRect& inStart, const QRect& inEnd, double inProgress);

  // The picture view that stands in for entry i while it fades, or NULL.
  QLabel* PictureViewForEntry(size_t inIndex) const;

  // Class operations.
  // Plays a list, animated (blocking, kLayoutDuration) or at once.
  static void ProcessZXAnimations(const VqViewAnimationList& inAnimations, bool inAnimate);
  static bool AnimationInProgress();

  static void AddAnimationsForSettingHidden(bool inHidden, QWidget* inView, VqViewAnimationList& ioAnimations,
                                            QWidget* inFirstResponder = nullptr);
  static void AddAnimationsForSlidingToHeight(qint64 inHeight, QWidget* inView, VqViewAnimationList& ioAnimations);
  static void AddAnimationsForSlidingHeightBy(qint64 inChange, QWidget* inView, VqViewAnimationList& ioAnimations);
  static void AddAnimationsForSetHiddenBySliding(bool inHidden, QWidget* inView, VqViewAnimationList& ioAnimations);

  static void SetHeightBySlidingToHeight(qint64 inHeight, QWidget* inView, bool inAnimate);
  static void SetHiddenBySliding(bool inHidden, QWidget* inView, bool inAnimate);
  static void SetHiddenBySliding(bool inHidden, QWidget* inView, QWidget* inFirstResponder, bool inAnimate);
  static void SetUnhiddenBySlidingView(QWidget* inView, QWidget* inFirstResponder, bool inAnimate);
  static void SetFrameBySliding(const QRect& inFrame, QWidget* inView, bool inAnimate);

  // Focus changes made by the animation. NULL clears the window's focus.
  static void SafeMakeWindowFirstResponder(QWidget* inWindow, QWidget* inResponder);
  static void SafeMakeFirstResponder(QWidget* inView);
  static void SafeClearFirstResponderForWindow(QWidget* inWindow);

 private:
  void SetViewAnimations(const VqViewAnimationList& inAnimations);
  QImage GetImageForView(QWidget* inView, size_t inKey, bool inUpdating, QWidget* inFirstResponder);
  QLabel* SetupImageViewWithView(QWidget* inView, size_t inKey, const QRect& inFrame);
  void StepFromRunLoop();
  void Finish();

  VqViewAnimationList mViewAnimations;
  std::map<size_t, QPointer<QLabel>> mFadeViews;
  std::map<size_t, QImage> mFadeImages;
  bool mContinuouslyUpdatesFadingViews = true;
  bool mOrdersOutFadedWindows = true;
  double mDuration = kDefaultDuration;
  bool mBlocking = false;
  bool mAnimating = false;
  double mProgress = 0;
  double mStartTime = 0;
  std::unique_ptr<qvcf::RunLoopTimer> mTimer;
};
