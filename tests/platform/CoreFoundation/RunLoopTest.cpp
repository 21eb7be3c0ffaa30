#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <stdexcept>
#include <vector>

#include "CFDate.h"
#include "RunLoop.h"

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
  int argc = 0;
  QCoreApplication app(argc, nullptr);
  QElapsedTimer elapsed;
  elapsed.start();
  qint64 firedAfter = -1;
  qvcf::RunLoopTimer timer([&] {
    firedAfter = elapsed.elapsed();
    app.quit();
  });
  timer.Schedule(0.02, 0);
  QTimer::singleShot(2000, &app, &QCoreApplication::quit);
  app.exec();
  EXPECT_GE(firedAfter, 19);
  EXPECT_LT(firedAfter, 1000);
  EXPECT_FALSE(timer.IsScheduled());
}

}  // namespace
