#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <stdexcept>
#include <vector>

#include "support/EventLoopWaits.h"
#include "CoreFoundation/CFDate.h"
#include "CoreFoundation/RunLoop.h"

namespace {

TEST(ManualRunLoopClock, FiresTimersAtTheirDueTimesInOrder) {
  qvcf::ManualRunLoopClock clock(1000.0);
  std::vector<double> fires;
  qvcf::RunLoopTimer periodic([&] { fires.push_back(clock.Now() - 1000.0); });
  periodic.Schedule(0.01, 0.001);
  clock.Advance(0.0125);
  ASSERT_EQ(fires.size(), 3u);
  EXPECT_NEAR(fires[0], 0.010, 1e-9);
  EXPECT_NEAR(fires[1], 0.011, 1e-9);
  EXPECT_NEAR(fires[2], 0.012, 1e-9);
  EXPECT_DOUBLE_EQ(CFAbsoluteTimeGetCurrent(), 1000.0125);
}

TEST(ManualRunLoopClock, ATimerMayDestroyItselfWhileFiring) {
  qvcf::ManualRunLoopClock clock;
  int fired = 0;
  qvcf::RunLoopTimer* self = nullptr;
  self = new qvcf::RunLoopTimer([&] {
    ++fired;
    delete self;
  });
  self->Schedule(1.0, 1.0);
  clock.Advance(5.0);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(clock.ScheduledTimerCount(), 0u);
}

// A timer that outlives the test clock it last fired on (a process-wide object's, say) can be
// scheduled again and destroyed once the clock is gone, under another clock or real time.
TEST(ManualRunLoopClock, ATimerOutlivesTheClockItFiredOn) {
  int fired = 0;
  qvcf::RunLoopTimer once([&] { ++fired; });
  {
    qvcf::ManualRunLoopClock first;
    once.Schedule(1.0, 0);
    first.Advance(2.0);
  }
  EXPECT_EQ(fired, 1);
  {
    qvcf::ManualRunLoopClock second;
    once.Schedule(1.0, 0);
    EXPECT_EQ(second.ScheduledTimerCount(), 1u);
    once.Cancel();
    EXPECT_EQ(second.ScheduledTimerCount(), 0u);
  }
  once.Schedule(60.0, 0);
  once.Cancel();
  EXPECT_EQ(fired, 1);
}

TEST(ManualRunLoopClock, SteppingTheWallClockMovesNeitherMonotonicTimeNorTimers) {
  qvcf::ManualRunLoopClock clock(1000.0);
  std::vector<double> fires;
  qvcf::RunLoopTimer timer([&] { fires.push_back(qvcf::RunLoopMonotonicNow()); });
  timer.Schedule(1.0, 0);
  clock.StepWallClock(3600.0);
  EXPECT_DOUBLE_EQ(CFAbsoluteTimeGetCurrent(), 4600.0);
  EXPECT_DOUBLE_EQ(qvcf::RunLoopMonotonicNow(), 1000.0);
  clock.Advance(0.5);
  EXPECT_TRUE(fires.empty());
  clock.StepWallClock(-7200.0);
  clock.Advance(0.5);
  EXPECT_EQ(fires, std::vector<double>{1001.0});
  EXPECT_DOUBLE_EQ(CFAbsoluteTimeGetCurrent(), 1001.0 - 3600.0);
}

QStringList gMessages;

TEST(ManualRunLoopClock, ATimerThatThrowsIsReportedAndEveryTimerGoesOn) {
  qvcf::ManualRunLoopClock clock;
  int thrown = 0, fired = 0;
  qvcf::RunLoopTimer throwing([&] {
    ++thrown;
    throw std::runtime_error("broken timer");
  });
  qvcf::RunLoopTimer other([&] { ++fired; });
  throwing.Schedule(1.0, 1.0);
  other.Schedule(1.5, 1.0);

  gMessages.clear();
  const QtMessageHandler previous = qInstallMessageHandler(
      [](QtMsgType, const QMessageLogContext&, const QString& inMessage) { gMessages << inMessage; });
  clock.Advance(3.0);
  qInstallMessageHandler(previous);

  EXPECT_EQ(thrown, 3);
  EXPECT_EQ(fired, 2);
  EXPECT_EQ(gMessages.count("WARNING: Uncaught Exception in run-loop timer: broken timer"), 3)
      << gMessages.join('|').toStdString();
}

TEST(RunLoopTimer, FiresOnTheQtEventLoop) {
  QElapsedTimer elapsed;
  elapsed.start();
  qint64 firedAfter = -1;
  qvcf::RunLoopTimer timer([&] { firedAfter = elapsed.elapsed(); });
  timer.Schedule(0.02, 0);
  PumpUntil([&] { return firedAfter >= 0; }, 2000);
  EXPECT_GE(firedAfter, 19);
  EXPECT_LT(firedAfter, 1000);
  EXPECT_FALSE(timer.IsScheduled());
}

}  // namespace
