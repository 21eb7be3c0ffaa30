// The view animation: frame interpolation, the steps of fades and slides, the builders of height
// changes and sliding hides, and playing a list at once or over time.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QScrollArea>
#include <memory>
#include <string>
#include <vector>

#include "CFMethods/XAssert.h"
#include "CoreFoundation/RunLoop.h"
#include "Utility/VqViewAnimation.h"

namespace {

std::vector<std::string> gAssertions;
void RecordAssertion(const char* inCondition, const char*, int, int) { gAssertions.emplace_back(inCondition); }

class VqViewAnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mPreviousReporter = XSetAssertionReporter(RecordAssertion);
    gAssertions.clear();
    QLoggingCategory::setFilterRules("default.warning=false");
    // A window with a column of three views, the middle one a container with two children.
    mWindow.setGeometry(100, 100, 200, 130);
    mTop = Make(&mWindow, QRect(0, 0, 200, 30));
    mMiddle = Make(&mWindow, QRect(0, 30, 200, 60));
    mBottom = Make(&mWindow, QRect(0, 90, 200, 40));
    mInnerTop = Make(mMiddle, QRect(0, 0, 200, 20));
    mInnerBottom = Make(mMiddle, QRect(0, 20, 200, 40));
  }
  void TearDown() override {
    QLoggingCategory::setFilterRules("");
    XSetAssertionReporter(mPreviousReporter);
  }
  static QWidget* Make(QWidget* inParent, const QRect& inFrame) {
    auto* view = new QWidget(inParent);
    view->setGeometry(inFrame);
    return view;
  }
  // The end frame the list gives the widget, or nullopt.
  static std::optional<QRect> EndFrame(const VqViewAnimationList& inList, const QWidget* inView) {
    for (const VqViewAnimationEntry& entry : inList)
      if (entry.target == inView && entry.endFrame) return entry.endFrame;
    return std::nullopt;
  }

  QWidget mWindow;
  QWidget *mTop, *mMiddle, *mBottom, *mInnerTop, *mInnerBottom;
  XAssertionReporter mPreviousReporter = nullptr;
};

TEST_F(VqViewAnimationTest, FramesInterpolateToWholePixelsAndAFarEdgeSharedByBothStaysPut) {
  struct Case {
    QRect start, end;
    double progress;
    QRect expected;
  };
  const Case cases[] = {
      {{0, 0, 100, 20}, {0, 50, 100, 40}, 0.5, {0, 25, 100, 30}},
      {{0, 0, 100, 20}, {0, 50, 100, 40}, 0.0, {0, 0, 100, 20}},
      {{0, 0, 100, 20}, {0, 50, 100, 40}, 1.0, {0, 50, 100, 40}},
      // Bottom edge (y + height = 100) shared: the origin follows the size.
      {{0, 80, 100, 20}, {0, 30, 100, 70}, 0.3, {0, 65, 100, 35}},
      // Right edge shared; 92.5 rounds away from zero.
      {{10, 0, 90, 5}, {0, 0, 100, 5}, 0.25, {7, 0, 93, 5}},
      {{0, 0, 10, 10}, {3, 3, 10, 10}, 0.5, {2, 2, 10, 10}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(VqViewAnimation::InterpolatedFrame(c.start, c.end, c.progress), c.expected) << c.progress;
  EXPECT_DOUBLE_EQ(VqViewAnimation::CurvedValue(0), 0);
  EXPECT_DOUBLE_EQ(VqViewAnimation::CurvedValue(1), 1);
  EXPECT_NEAR(VqViewAnimation::CurvedValue(0.5), 0.5, 1e-9);
  EXPECT_LT(VqViewAnimation::CurvedValue(0.1), 0.1);
}

TEST_F(VqViewAnimationTest, AHeightChangeMovesTheViewsBelowAndGrowsEveryContainerUpToTheWindow) {
  VqViewAnimationList list;
  VqViewAnimation::AddAnimationsForSlidingHeightBy(25, mInnerTop, list);
  EXPECT_EQ(EndFrame(list, mInnerTop), QRect(0, 0, 200, 45));
  EXPECT_EQ(EndFrame(list, mInnerBottom), QRect(0, 45, 200, 40));
  EXPECT_EQ(EndFrame(list, mMiddle), QRect(0, 30, 200, 85));
  EXPECT_EQ(EndFrame(list, mBottom), QRect(0, 115, 200, 40));
  EXPECT_EQ(EndFrame(list, mTop), std::nullopt);
  // The window keeps its top edge.
  EXPECT_EQ(EndFrame(list, &mWindow), QRect(100, 100, 200, 155));

  VqViewAnimationList none;
  VqViewAnimation::AddAnimationsForSlidingHeightBy(0, mInnerTop, none);
  VqViewAnimation::AddAnimationsForSlidingHeightBy(5, nullptr, none);
  VqViewAnimation::AddAnimationsForSetHiddenBySliding(true, nullptr, none);
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(gAssertions, (std::vector<std::string>{"theView", "hiddenView"}));
}

TEST_F(VqViewAnimationTest, HidingBySlidingClosesTheGapUpToTheWindowAndPlayingAtOnceGetsThere) {
  VqViewAnimationList list;
  VqViewAnimation::AddAnimationsForSetHiddenBySliding(true, mMiddle, list);
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list.back().target, mMiddle);
  EXPECT_EQ(list.back().effect, VqViewAnimationEntry::Effect::FadeOut);
  EXPECT_TRUE(list.back().slide);
  VqViewAnimation::ProcessZXAnimations(list, false);
  EXPECT_TRUE(mMiddle->isHidden());
  EXPECT_EQ(mBottom->geometry(), QRect(0, 30, 200, 40));
  EXPECT_EQ(mTop->geometry(), QRect(0, 0, 200, 30));
  EXPECT_EQ(mWindow.geometry(), QRect(100, 100, 200, 70));
  // Already hidden: nothing to do.
  VqViewAnimationList again;
  VqViewAnimation::AddAnimationsForSetHiddenBySliding(true, mMiddle, again);
  EXPECT_TRUE(again.empty());
}

TEST_F(VqViewAnimationTest, AHeightChangeStopsAtTheDocumentOfAScrollArea) {
  QScrollArea area(mMiddle);
  area.setGeometry(0, 0, 200, 60);
  auto* document = new QWidget;
  document->resize(180, 100);
  area.setWidget(document);
  VqViewAnimationList list;
  VqViewAnimation::AddAnimationsForSlidingToHeight(150, document, list);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(EndFrame(list, document)->height(), 150);
}

TEST_F(VqViewAnimationTest, ASlideCoversThePictureFromTheBottomAndRemovesItAtTheEnd) {
  mWindow.show();
  VqViewAnimationEntry entry;
  entry.target = mMiddle;
  entry.effect = VqViewAnimationEntry::Effect::FadeOut;
  entry.slide = true;
  VqViewAnimation animation({entry});
  animation.PreflightAnimation();
  animation.SetCurrentProgress(0.25);
  QLabel* picture = animation.PictureViewForEntry(0);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->parentWidget(), &mWindow);
  EXPECT_EQ(picture->geometry(), QRect(0, 30, 200, 45));  // ceil(60 x 0.75), top edge in place
  EXPECT_TRUE(mMiddle->isHidden());
  animation.SetCurrentProgress(0.999);
  EXPECT_TRUE(picture->isHidden() || picture->height() == 1);
  QPointer<QLabel> gone = picture;
  animation.SetCurrentProgress(1.0);
  EXPECT_TRUE(gone.isNull());
  EXPECT_TRUE(mMiddle->isHidden());
}

TEST_F(VqViewAnimationTest, AFadeOutStoppedBeforeItsFirstStepStillHidesTheView) {
  mWindow.show();
  VqViewAnimationEntry entry;
  entry.target = mMiddle;
  entry.effect = VqViewAnimationEntry::Effect::FadeOut;
  VqViewAnimation animation({entry});
  animation.StartAnimation();
  animation.StopAnimation();
  EXPECT_TRUE(mMiddle->isHidden());
  EXPECT_EQ(animation.PictureViewForEntry(0), nullptr);
}

TEST_F(VqViewAnimationTest, AFadeInOfAWindowStartsTransparentAndShowsIt) {
  QWidget window;
  window.resize(50, 50);
  VqViewAnimationEntry entry;
  entry.target = &window;
  entry.effect = VqViewAnimationEntry::Effect::FadeIn;
  VqViewAnimation animation({entry});
  animation.SetCurrentProgress(0.2);
  EXPECT_TRUE(window.isVisible());
  EXPECT_DOUBLE_EQ(window.windowOpacity(), 0.0);
  animation.SetCurrentProgress(0.6);
  EXPECT_NEAR(window.windowOpacity(), 0.6, 0.01);
}

TEST_F(VqViewAnimationTest, StoppingARunningAnimationPutsEveryTargetInItsEndState) {
  qvcf::ManualRunLoopClock clock;
  mWindow.show();
  mInnerTop->hide();
  VqViewAnimationList list;
  VqViewAnimationEntry move;
  move.target = mBottom;
  move.endFrame = QRect(0, 200, 200, 40);
  list.push_back(move);
  VqViewAnimation::AddAnimationsForSettingHidden(false, mInnerTop, list);
  VqViewAnimation animation(list);
  animation.StartAnimation();
  clock.Advance(0.25);
  EXPECT_TRUE(animation.IsAnimating());
  EXPECT_GT(mBottom->y(), 90);
  EXPECT_LT(mBottom->y(), 200);
  EXPECT_TRUE(mInnerTop->isHidden());
  EXPECT_NE(animation.PictureViewForEntry(1), nullptr);
  animation.StopAnimation();
  EXPECT_FALSE(animation.IsAnimating());
  EXPECT_EQ(mBottom->geometry(), QRect(0, 200, 200, 40));
  EXPECT_FALSE(mInnerTop->isHidden());
  EXPECT_EQ(animation.PictureViewForEntry(1), nullptr);
  EXPECT_EQ(clock.ScheduledTimerCount(), 0u);
}

TEST_F(VqViewAnimationTest, PlayingAtOnceAppliesFramesVisibilityAndFocusAndAnEmptyListDoesNothing) {
  VqViewAnimation::ProcessZXAnimations({}, true);
  EXPECT_FALSE(VqViewAnimation::AnimationInProgress());
  mWindow.show();
  auto* field = new QLineEdit(mInnerBottom);
  field->show();
  mInnerBottom->hide();
  VqViewAnimationList list;
  VqViewAnimation::AddAnimationsForSettingHidden(false, mInnerBottom, list, field);
  VqViewAnimation::AddAnimationsForSettingHidden(true, mTop, list);
  VqViewAnimationEntry move;
  move.target = &mWindow;
  move.endFrame = QRect(100, 100, 220, 140);
  list.push_back(move);
  VqViewAnimationEntry dropped;  // no target
  list.push_back(dropped);
  EXPECT_EQ(VqViewAnimation(list).ViewAnimations().size(), 3u);
  VqViewAnimation::ProcessZXAnimations(list, false);
  EXPECT_FALSE(mInnerBottom->isHidden());
  EXPECT_TRUE(mTop->isHidden());
  EXPECT_EQ(mWindow.geometry(), QRect(100, 100, 220, 140));
  EXPECT_EQ(mWindow.focusWidget(), field);
}

}  // namespace
