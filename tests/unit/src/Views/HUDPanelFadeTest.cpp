// The panel's close operations on virtual time: the fade's arithmetic, its one timer, the closing
// flag, and the look chosen with and without a compositing manager.
#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <memory>
#include <string>
#include <vector>

#include "CFMethods/XAssert.h"
#include "CoreFoundation/RunLoop.h"
#include "Views/HUDDrawing.h"
#include "Views/HUDPanelBase.h"
#include "Views/HUDPanelController.h"
#include "desktop/sim/SimDesktop.h"

namespace {

std::vector<std::string> gAssertions;
void RecordAssertion(const char* inCondition, const char*, int, int) { gAssertions.emplace_back(inCondition); }

class TestPanelController : public HUDPanelController {
 public:
  HUDPanelBase* panel() override { return mPanel.get(); }
  HUDDrawing& drawing() override { return mDrawing; }
  bool TransparentWindow() const override { return true; }
  void windowWillClose() override { ++mClosed; }

  HUDDrawing mDrawing;
  std::unique_ptr<HUDPanel> mPanel = std::make_unique<HUDPanel>(this);
  int mClosed = 0;
};

class HUDPanelFadeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto sim = std::make_unique<qvdesktop::sim::SimDesktop>();
    mSim = sim.get();
    mPreviousDesktop = qvdesktop::SetCurrentDesktop(std::move(sim));
    mPreviousReporter = XSetAssertionReporter(RecordAssertion);
    gAssertions.clear();
    mController.mPanel->resize(300, 200);
    // The offscreen platform has no opacity, masks or stacking and says so at every call.
    QLoggingCategory::setFilterRules("default.warning=false");
  }
  void TearDown() override {
    QLoggingCategory::setFilterRules("");
    XSetAssertionReporter(mPreviousReporter);
    mController.mPanel.reset();
    qvdesktop::SetCurrentDesktop(std::move(mPreviousDesktop));
  }
  // Shows the panel as it shows with or without a compositing manager.
  HUDPanelBase& Show(bool inCompositing) {
    mSim->ScreenSetup().SetCompositingManager(inCompositing);
    mController.mPanel->MakeKeyAndOrderFront();
    return *mController.mPanel;
  }

  qvcf::ManualRunLoopClock mClock;
  qvdesktop::sim::SimDesktop* mSim = nullptr;
  std::unique_ptr<qvdesktop::Desktop> mPreviousDesktop;
  XAssertionReporter mPreviousReporter = nullptr;
  TestPanelController mController;
};

TEST_F(HUDPanelFadeTest, FadesLinearlyToNothingThenCloses) {
  struct Step {
    double advance;
    double alpha;
    bool open;
  };
  struct Case {
    double period;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {0.2, {{0.05, 0.75, true}, {0.05, 0.5, true}, {0.095, 0.025, true}, {0.01, 0.0, false}}},
      {0.6, {{0.15, 0.75, true}, {0.3, 0.25, true}, {0.2, 0.0, false}}},
  };
  for (const Case& c : cases) {
    HUDPanelBase& panel = Show(true);
    ASSERT_TRUE(panel.IsTranslucent());
    panel.setFadeOutPeriod(c.period);
    const int closedBefore = mController.mClosed;
    panel.CloseWindow();
    EXPECT_TRUE(panel.IsClosing());
    double elapsed = 0;
    for (const Step& step : c.steps) {
      mClock.Advance(step.advance);
      elapsed += step.advance;
      // The alpha is the one of the last tick, at most one tick ago.
      EXPECT_NEAR(panel.FadeAlpha(), step.alpha, HUDPanelBase::kFadeOutTick / c.period + 1e-9) << c.period << " s fade after " << elapsed;
      EXPECT_NEAR(panel.windowOpacity(), panel.FadeAlpha(), 0.01) << c.period << " s fade after " << elapsed;
      EXPECT_EQ(panel.isVisible(), step.open) << c.period << " s fade after " << elapsed;
      EXPECT_EQ(panel.IsFading(), step.open) << c.period << " s fade after " << elapsed;
    }
    EXPECT_EQ(mController.mClosed, closedBefore + 1);
    // The timer is gone: time passing does nothing more.
    mClock.Advance(1.0);
    EXPECT_EQ(mController.mClosed, closedBefore + 1);
  }
}

TEST_F(HUDPanelFadeTest, CloseWindowAgainDuringTheFadeKeepsOneTimerAndItsStart) {
  HUDPanelBase& panel = Show(true);
  const size_t timersBefore = mClock.ScheduledTimerCount();
  panel.CloseWindow();
  EXPECT_EQ(mClock.ScheduledTimerCount(), timersBefore + 1);
  mClock.Advance(0.1);
  panel.CloseWindow();
  panel.StartClosingWindow();
  EXPECT_EQ(mClock.ScheduledTimerCount(), timersBefore + 1);
  mClock.Advance(0.05);
  // Still measured from the first call, to within a tick.
  EXPECT_NEAR(panel.FadeAlpha(), 0.25, HUDPanelBase::kFadeOutTick / 0.2 + 1e-9);
  mClock.Advance(0.06);
  EXPECT_FALSE(panel.isVisible());
  EXPECT_EQ(mController.mClosed, 1);
  EXPECT_EQ(mClock.ScheduledTimerCount(), timersBefore);

  // Closed: neither operation does anything more.
  panel.CloseWindow();
  panel.CloseWindowNow();
  mClock.Advance(0.5);
  EXPECT_EQ(mController.mClosed, 1);
  EXPECT_TRUE(panel.IsClosing());
}

TEST_F(HUDPanelFadeTest, CloseWindowNowStopsARunningFade) {
  HUDPanelBase& panel = Show(true);
  panel.CloseWindow();
  mClock.Advance(0.05);
  panel.CloseWindowNow();
  EXPECT_FALSE(panel.isVisible());
  EXPECT_FALSE(panel.IsFading());
  mClock.Advance(0.5);
  EXPECT_EQ(mController.mClosed, 1);
}

TEST_F(HUDPanelFadeTest, AFadeStartedByACommitContinuesFromItsStart) {
  HUDPanelBase& panel = Show(true);
  panel.StartClosingWindow();
  EXPECT_TRUE(panel.IsClosing());
  EXPECT_TRUE(panel.isVisible());
  mClock.Advance(0.05);
  EXPECT_FALSE(panel.SetCloseFade());
  EXPECT_NEAR(panel.FadeAlpha(), 0.75, 1e-6);
  // The commit took longer than the fade: the first tick closes.
  mClock.Advance(0.3);
  panel.CloseWindow();
  mClock.Advance(HUDPanelBase::kFadeOutTick);
  EXPECT_FALSE(panel.isVisible());
  EXPECT_EQ(mController.mClosed, 1);
}

TEST_F(HUDPanelFadeTest, WithoutACompositingManagerThePanelIsMaskedAndClosesAtOnce) {
  HUDPanelBase& panel = Show(false);
  EXPECT_FALSE(panel.IsTranslucent());
  // The corners are cut, the middle is kept.
  EXPECT_FALSE(panel.mask().isEmpty());
  EXPECT_FALSE(panel.mask().contains(QPoint(0, 0)));
  EXPECT_FALSE(panel.mask().contains(QPoint(299, 199)));
  EXPECT_TRUE(panel.mask().contains(QPoint(150, 100)));
  const size_t timersBefore = mClock.ScheduledTimerCount();
  panel.CloseWindow();
  EXPECT_FALSE(panel.isVisible());
  EXPECT_EQ(mClock.ScheduledTimerCount(), timersBefore);
  EXPECT_EQ(mController.mClosed, 1);

  // Shown again where a compositing manager now runs: translucent, unmasked, open, opaque.
  Show(true);
  EXPECT_TRUE(panel.IsTranslucent());
  EXPECT_TRUE(panel.mask().isEmpty());
  EXPECT_FALSE(panel.IsClosing());
  EXPECT_EQ(panel.FadeAlpha(), 1.0);
}

TEST_F(HUDPanelFadeTest, AFadeWithoutAStartReportsAndCompletes) {
  HUDPanelBase& panel = Show(true);
  EXPECT_TRUE(panel.SetCloseFade());
  EXPECT_EQ(panel.FadeAlpha(), 0.0);
  ASSERT_EQ(gAssertions.size(), 1u);
  EXPECT_EQ(gAssertions[0], "mStartClosingAt != 0");
}

}  // namespace
