#include "Utility/VqViewAnimation.h"

#include <QAbstractScrollArea>
#include <QEasingCurve>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <chrono>
#include <cmath>
#include <set>
#include <thread>

#include "CFMethods/XAssert.h"
#include "CoreFoundation/RunLoop.h"
#include "Utility/NSViewExtensions.h"

namespace {

int gInProgress = 0;

struct InProgress {
  InProgress() { ++gInProgress; }
  ~InProgress() { --gInProgress; }
};

bool IsWindowTarget(const QWidget* inWidget) { return inWidget && inWidget->isWindow(); }

// The scroll area whose viewport (or which itself) is the widget, or NULL.
QAbstractScrollArea* ScrollAreaOf(QWidget* inWidget) {
  if (!inWidget) return nullptr;
  if (auto* area = qobject_cast<QAbstractScrollArea*>(inWidget)) return area;
  if (auto* area = qobject_cast<QAbstractScrollArea*>(inWidget->parentWidget()))
    if (area->viewport() == inWidget) return area;
  return nullptr;
}

QRect Frame(const QWidget* inWidget) { return inWidget->geometry(); }

}  // namespace

VqViewAnimation::VqViewAnimation(const VqViewAnimationList& inAnimations) { SetViewAnimations(inAnimations); }

VqViewAnimation::~VqViewAnimation() {
  for (auto& [key, view] : mFadeViews) delete view.data();
}

void VqViewAnimation::SetViewAnimations(const VqViewAnimationList& inAnimations) {
  mViewAnimations.clear();
  for (const VqViewAnimationEntry& entry : inAnimations) {
    if (!entry.target) continue;
    VqViewAnimationEntry copy = entry;
    if (copy.endFrame && !copy.startFrame) copy.startFrame = Frame(copy.target);
    mViewAnimations.push_back(copy);
  }
}

double VqViewAnimation::CurvedValue(double inProgress) {
  static const QEasingCurve sCurve(QEasingCurve::InOutSine);
  return sCurve.valueForProgress(std::clamp(inProgress, 0.0, 1.0));
}

QRect VqViewAnimation::InterpolatedFrame(const QRect& inStart, const QRect& inEnd, double inProgress) {
  const auto axis = [inProgress](int startOrigin, int startSize, int endOrigin, int endSize, int& outOrigin,
                                 int& outSize) {
    outSize = static_cast<int>(std::lround(startSize + inProgress * (endSize - startSize)));
    if (startOrigin + startSize == endOrigin + endSize)
      outOrigin = endOrigin + endSize - outSize;
    else
      outOrigin = static_cast<int>(std::lround(startOrigin + inProgress * (endOrigin - startOrigin)));
  };
  int x, width, y, height;
  axis(inStart.x(), inStart.width(), inEnd.x(), inEnd.width(), x, width);
  axis(inStart.y(), inStart.height(), inEnd.y(), inEnd.height(), y, height);
  return QRect(x, y, width, height);
}

const VqViewAnimationEntry* VqViewAnimation::ViewAnimationForView(const QWidget* inView) const {
  for (const VqViewAnimationEntry& entry : mViewAnimations)
    if (entry.target == inView) return &entry;
  return nullptr;
}

bool VqViewAnimation::HasFrameForViewAtProgress(QWidget* inView, double inProgress, QRect* outFrame) const {
  const VqViewAnimationEntry* entry = ViewAnimationForView(inView);
  if (entry && entry->endFrame) {
    *outFrame = InterpolatedFrame(entry->startFrame.value_or(Frame(inView)), *entry->endFrame, inProgress);
    return true;
  }
  *outFrame = Frame(inView);
  return false;
}

QLabel* VqViewAnimation::PictureViewForEntry(size_t inIndex) const {
  const auto found = mFadeViews.find(inIndex);
  return found == mFadeViews.end() ? nullptr : found->second.data();
}

QLabel* VqViewAnimation::SetupImageViewWithView(QWidget* inView, size_t inKey, const QRect& inFrame) {
  // Not scaled and aligned to the top, so that a slide shows the top part of the picture.
  auto* picture = new QLabel(inView->parentWidget());
  picture->setFrameShape(QFrame::NoFrame);
  picture->setScaledContents(false);
  picture->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  picture->setAttribute(Qt::WA_TransparentForMouseEvents);
  picture->setGeometry(inFrame);
  picture->hide();
  // Directly above the view.
  picture->stackUnder(inView);
  inView->stackUnder(picture);
  mFadeViews[inKey] = picture;
  return picture;
}

QImage VqViewAnimation::GetImageForView(QWidget* inView, size_t inKey, bool inUpdating, QWidget* inFirstResponder) {
  const auto stored = mFadeImages.find(inKey);
  if (!inUpdating && stored != mFadeImages.end()) return stored->second;
  QImage image;
  if (inFirstResponder) {
    const bool hidden = inView->isHidden();
    inView->setVisible(true);
    SafeMakeFirstResponder(inFirstResponder);
    image = ImageWithSubviews(inView);
    inView->setVisible(!hidden);
    SafeClearFirstResponderForWindow(inView->window());
  } else {
    image = ImageWithSubviews(inView);
  }
  mFadeImages[inKey] = image;
  return image;
}

void VqViewAnimation::PreflightAnimation() {
  for (size_t i = 0; i < mViewAnimations.size(); ++i) {
    VqViewAnimationEntry& entry = mViewAnimations[i];
    if (entry.effect == VqViewAnimationEntry::Effect::None || !entry.target || IsWindowTarget(entry.target))
      continue;
    QWidget* window = entry.target->window();
    window->setUpdatesEnabled(false);
    if (!PictureViewForEntry(i)) SetupImageViewWithView(entry.target, i, Frame(entry.target));
    GetImageForView(entry.target, i, true, entry.firstResponder);
    window->setUpdatesEnabled(true);
  }
}

void VqViewAnimation::SetCurrentProgress(double inProgress) {
  const double p = std::clamp(inProgress, 0.0, 1.0);
  mProgress = p;
  const double curved = CurvedValue(p);
  std::set<QWidget*> windows;
  for (const VqViewAnimationEntry& entry : mViewAnimations)
    if (entry.target) windows.insert(entry.target->window());
  // Every change of one step reaches the screen together.
  for (QWidget* window : windows) window->setUpdatesEnabled(false);

  for (size_t i = 0; i < mViewAnimations.size(); ++i) {
    VqViewAnimationEntry& entry = mViewAnimations[i];
    QWidget* target = entry.target;
    if (!target) continue;
    QRect frame = Frame(target);
    if (entry.endFrame) {
      frame = InterpolatedFrame(entry.startFrame.value_or(frame), *entry.endFrame, curved);
      target->setGeometry(frame);
    }
    if (entry.effect != VqViewAnimationEntry::Effect::None) {
      const bool fadeOut = entry.effect == VqViewAnimationEntry::Effect::FadeOut;
      if (IsWindowTarget(target)) {
        if (!fadeOut && !target->isVisible()) {
          target->setWindowOpacity(0);
          target->show();
          target->raise();
        } else if (p >= 1.0 && fadeOut) {
          target->setWindowOpacity(0);
          if (mOrdersOutFadedWindows) target->hide();
        } else {
          target->setWindowOpacity(fadeOut ? 1 - p : p);
        }
      } else {
        QLabel* picture = PictureViewForEntry(i);
        if (!picture) picture = SetupImageViewWithView(target, i, frame);
        if (p >= 1.0) {
          delete picture;
          mFadeViews.erase(i);
          mFadeImages.erase(i);
          if (!fadeOut) {
            target->show();
            if (entry.firstResponder) SafeMakeFirstResponder(entry.firstResponder);
          } else {
            // Also when the end is the first step it gets (stopped before its first tick).
            target->hide();
          }
        } else {
          const QImage image = GetImageForView(target, i, mContinuouslyUpdatesFadingViews, entry.firstResponder);
          const double f = fadeOut ? 1 - p : p;
          QRect pictureFrame = frame;
          if (entry.slide) {
            // The top edge stays; the bottom part of the picture is covered.
            pictureFrame.setHeight(static_cast<int>(std::ceil(frame.height() * f)));
            picture->setPixmap(QPixmap::fromImage(image));
          } else {
            QImage faded(frame.size(), QImage::Format_ARGB32_Premultiplied);
            faded.fill(Qt::transparent);
            QPainter painter(&faded);
            painter.setOpacity(f);
            painter.drawImage(QPoint(0, frame.height() - image.height()), image);
            painter.end();
            picture->setPixmap(QPixmap::fromImage(faded));
          }
          if (pictureFrame.height() > 0) {
            picture->setGeometry(pictureFrame);
            picture->show();
          } else {
            picture->hide();
          }
          target->hide();
        }
      }
    }
  }
  for (QWidget* window : windows) window->setUpdatesEnabled(true);
  // A blocking play has no event loop to paint for it.
  if (mBlocking)
    for (QWidget* window : windows)
      if (window->isVisible()) window->repaint();
}

void VqViewAnimation::StartAnimation() {
  if (mAnimating) return;
  mAnimating = true;
  if (mBlocking) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kStepInterval));
    Clock::time_point next = start;
    while (mAnimating) {
      const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
      const double p = mDuration > 0 ? elapsed / mDuration : 1.0;
      SetCurrentProgress(std::min(p, 1.0));
      if (p >= 1.0) break;
      next += step;
      std::this_thread::sleep_until(next);
    }
    mAnimating = false;
    return;
  }
  mStartTime = qvcf::RunLoopMonotonicNow();
  mTimer = std::make_unique<qvcf::RunLoopTimer>([this] { StepFromRunLoop(); });
  mTimer->Schedule(0, kStepInterval);
}

void VqViewAnimation::StepFromRunLoop() {
  const double elapsed = qvcf::RunLoopMonotonicNow() - mStartTime;
  const double p = mDuration > 0 ? elapsed / mDuration : 1.0;
  SetCurrentProgress(std::min(p, 1.0));
  if (p >= 1.0) Finish();
}

void VqViewAnimation::Finish() {
  mAnimating = false;
  if (mTimer) mTimer->Cancel();
}

void VqViewAnimation::StopAnimation() {
  if (!mAnimating) return;
  Finish();
  SetCurrentProgress(1.0);
}

bool VqViewAnimation::AnimationInProgress() { return gInProgress > 0; }

void VqViewAnimation::ProcessZXAnimations(const VqViewAnimationList& inAnimations, bool inAnimate) {
  InProgress inProgress;
  if (inAnimations.empty()) return;
  if (inAnimate) {
    // A scroll bar that comes and goes with the content keeps its state for the whole play.
    std::vector<QPointer<QAbstractScrollArea>> pinned;
    for (const VqViewAnimationEntry& entry : inAnimations) {
      if (!entry.target || IsWindowTarget(entry.target) || !entry.endFrame) continue;
      QAbstractScrollArea* area = ScrollAreaOf(entry.target->parentWidget());
      if (!area || area->verticalScrollBarPolicy() != Qt::ScrollBarAsNeeded) continue;
      area->setVerticalScrollBarPolicy(area->verticalScrollBar()->isVisible() ? Qt::ScrollBarAlwaysOn
                                                                              : Qt::ScrollBarAlwaysOff);
      pinned.push_back(area);
    }
    {
      VqViewAnimation animation(inAnimations);
      animation.SetContinuouslyUpdateFadingViews(false);
      animation.SetBlocking(true);
      animation.SetDuration(kLayoutDuration);
      animation.PreflightAnimation();
      animation.StartAnimation();
    }
    for (QAbstractScrollArea* area : pinned)
      if (area) area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    return;
  }
  for (const VqViewAnimationEntry& entry : inAnimations) {
    QWidget* target = entry.target;
    if (!target) continue;
    if (!IsWindowTarget(target)) {
      if (entry.effect == VqViewAnimationEntry::Effect::FadeOut) target->hide();
      if (entry.effect == VqViewAnimationEntry::Effect::FadeIn) target->show();
      if (entry.endFrame) target->setGeometry(*entry.endFrame);
      if (entry.firstResponder) SafeMakeFirstResponder(entry.firstResponder);
    } else if (entry.endFrame) {
      target->setGeometry(*entry.endFrame);
    }
  }
}

void VqViewAnimation::AddAnimationsForSettingHidden(bool inHidden, QWidget* inView, VqViewAnimationList& ioAnimations,
                                                    QWidget* inFirstResponder) {
  if (!inView) return;
  if (inView->isHidden() != inHidden) {
    VqViewAnimationEntry entry;
    entry.target = inView;
    entry.effect = inHidden ? VqViewAnimationEntry::Effect::FadeOut : VqViewAnimationEntry::Effect::FadeIn;
    if (!inHidden) entry.firstResponder = inFirstResponder;
    ioAnimations.push_back(entry);
  } else if (!inHidden && inFirstResponder) {
    inFirstResponder->setFocus();
  }
}

void VqViewAnimation::AddAnimationsForSlidingToHeight(qint64 inHeight, QWidget* inView,
                                                      VqViewAnimationList& ioAnimations) {
  if (!inView) return AddAnimationsForSlidingHeightBy(0, nullptr, ioAnimations);
  AddAnimationsForSlidingHeightBy(inHeight - inView->height(), inView, ioAnimations);
}

void VqViewAnimation::AddAnimationsForSlidingHeightBy(qint64 inChange, QWidget* inView,
                                                      VqViewAnimationList& ioAnimations) {
  QWidget* theView = inView;
  while (true) {
    XAssert( theView );
    if (!theView || inChange == 0) return;
    const int d = static_cast<int>(inChange);
    QWidget* superview = theView->parentWidget();
    if (!theView->isHidden() && !theView->isWindow() && superview) {
      // The views below this one move with its bottom edge.
      const int bottom = theView->y() + theView->height();
      for (QObject* child : superview->children()) {
        auto* sibling = qobject_cast<QWidget*>(child);
        if (!sibling || sibling == theView || sibling->isWindow() || sibling->y() < bottom) continue;
        VqViewAnimationEntry entry;
        entry.target = sibling;
        entry.endFrame = Frame(sibling).translated(0, d);
        ioAnimations.push_back(entry);
      }
    }
    VqViewAnimationEntry entry;
    entry.target = theView;
    QRect frame = Frame(theView);
    frame.setHeight(frame.height() + d);
    entry.endFrame = frame;
    ioAnimations.push_back(entry);
    if (theView->isWindow() || !superview || theView->isHidden() || ScrollAreaOf(superview)) return;
    theView = superview;
  }
}

void VqViewAnimation::AddAnimationsForSetHiddenBySliding(bool inHidden, QWidget* inView,
                                                         VqViewAnimationList& ioAnimations) {
  QWidget* hiddenView = inView;
  XAssert( hiddenView );
  if (!hiddenView || hiddenView->isHidden() == inHidden) return;
  const int d = inHidden ? -hiddenView->height() : hiddenView->height();
  QWidget* superview = hiddenView->parentWidget();
  if (superview) {
    for (QObject* child : superview->children()) {
      auto* sibling = qobject_cast<QWidget*>(child);
      if (!sibling || sibling == hiddenView || sibling->isWindow() || sibling->y() <= hiddenView->y()) continue;
      VqViewAnimationEntry entry;
      entry.target = sibling;
      entry.endFrame = Frame(sibling).translated(0, d);
      ioAnimations.push_back(entry);
    }
    AddAnimationsForSlidingHeightBy(d, superview, ioAnimations);
  }
  VqViewAnimationEntry entry;
  entry.target = hiddenView;
  entry.effect = inHidden ? VqViewAnimationEntry::Effect::FadeOut : VqViewAnimationEntry::Effect::FadeIn;
  entry.slide = true;
  ioAnimations.push_back(entry);
}

void VqViewAnimation::SetHeightBySlidingToHeight(qint64 inHeight, QWidget* inView, bool inAnimate) {
  if (!inView) return;
  VqViewAnimationList animations;
  AddAnimationsForSlidingToHeight(inHeight, inView, animations);
  ProcessZXAnimations(animations, inAnimate && !IsHiddenOrHasHiddenAncestorOrIsNotInWindow(inView));
}

void VqViewAnimation::SetFrameBySliding(const QRect& inFrame, QWidget* inView, bool inAnimate) {
  if (!inView) return;
  VqViewAnimationEntry entry;
  entry.target = inView;
  entry.endFrame = inFrame;
  ProcessZXAnimations({entry}, inAnimate && !IsHiddenOrHasHiddenAncestorOrIsNotInWindow(inView));
}

void VqViewAnimation::SetHiddenBySliding(bool inHidden, QWidget* inView, bool inAnimate) {
  SetHiddenBySliding(inHidden, inView, nullptr, inAnimate);
}

void VqViewAnimation::SetUnhiddenBySlidingView(QWidget* inView, QWidget* inFirstResponder, bool inAnimate) {
  SetHiddenBySliding(false, inView, inFirstResponder, inAnimate);
}

void VqViewAnimation::SetHiddenBySliding(bool inHidden, QWidget* inView, QWidget* inFirstResponder, bool inAnimate) {
  if (!inView) return;
  QWidget* responder = inHidden ? nullptr : inFirstResponder;
  if (inView->isHidden() == inHidden) {
    if (responder) SafeMakeFirstResponder(responder);
    return;
  }
  QWidget* superview = inView->parentWidget();
  const bool animate = inAnimate && superview && !IsHiddenOrHasHiddenAncestorOrIsNotInWindow(superview);
  VqViewAnimationList animations;
  AddAnimationsForSetHiddenBySliding(inHidden, inView, animations);
  if (!animations.empty()) animations.back().firstResponder = responder;
  ProcessZXAnimations(animations, animate);
}

void VqViewAnimation::SafeMakeWindowFirstResponder(QWidget* inWindow, QWidget* inResponder) {
  if (!inWindow) return;
  if (inResponder)
    inResponder->setFocus(Qt::OtherFocusReason);
  else if (QWidget* focus = inWindow->focusWidget())
    focus->clearFocus();
}

void VqViewAnimation::SafeMakeFirstResponder(QWidget* inView) {
  if (inView) SafeMakeWindowFirstResponder(inView->window(), inView);
}

void VqViewAnimation::SafeClearFirstResponderForWindow(QWidget* inWindow) { SafeMakeWindowFirstResponder(inWindow, nullptr); }
