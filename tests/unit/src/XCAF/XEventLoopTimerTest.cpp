#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/EventLoopWaits.h"
#include "CoreFoundation/RunLoop.h"
#include "XCAF/XEventLoopTimer.h"
#include "XCAF/XException.h"
#include "support/XLogTestSupport.h"

using Messages = std::vector<std::string>;

namespace {

class RecordingTimer : public XEventLoopTimer {
 public:
  RecordingTimer(EventLoopRef loop, double delay, double interval, std::function<void()> onFire = {})
      : XEventLoopTimer(loop, delay, interval), mOnFire(std::move(onFire)) {}
  void Fire() override {
    mFireTimes.push_back(qvcf::RunLoopNow());
    if (mOnFire) mOnFire();
  }
  std::vector<CFAbsoluteTime> mFireTimes;

 private:
  std::function<void()> mOnFire;
};

class XEventLoopTimerTest : public XLogTest {
 protected:
  // Times relative to the start of the virtual clock.
  std::vector<double> Relative(const std::vector<CFAbsoluteTime>& times) const {
    std::vector<double> relative;
    for (CFAbsoluteTime t : times) relative.push_back(t - kStart);
    return relative;
  }
  static constexpr CFAbsoluteTime kStart = 800000000.0;
  qvcf::ManualRunLoopClock mClock{kStart};
};

void ExpectTimes(const std::vector<double>& actual, const std::vector<double>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-6) << "fire " << i;
}

bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

struct ThrowCase {
  const char* name;
  std::function<void()> thrower;
  std::string warning;  // without the where of an XException
};

const ThrowCase kThrowCases[] = {
    {"XException", [] { XThrow(CFSTR("timer broke"), -123); },
     "WARNING: Uncaught Exception in XEventLoopTimerCallback: timer broke, "},
    {"Int", [] { throw 7; }, "WARNING: Uncaught Exception in XEventLoopTimerCallback: int 7"},
    {"StdException", [] { throw std::logic_error("no"); }, "WARNING: Uncaught Exception in XEventLoopTimerCallback: no"},
};

class XEventLoopTimerThrowTest : public XEventLoopTimerTest, public ::testing::WithParamInterface<ThrowCase> {};

}  // namespace

TEST_P(XEventLoopTimerThrowTest, ThrowingFireWritesOneWarningAndFiresAgain) {
  RecordingTimer timer(GetMainEventLoop(), 1.0, 1.0, GetParam().thrower);
  ::testing::internal::CaptureStderr();
  mClock.Advance(1.0);
  const std::string console = ::testing::internal::GetCapturedStderr();

  const Messages messages = LogMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(StartsWith(messages[0], GetParam().warning)) << messages[0];
  EXPECT_TRUE(StartsWith(console, "Quorvane Tests: " + GetParam().warning)) << console;

  mClock.Advance(1.0);
  ExpectTimes(Relative(timer.mFireTimes), {1.0, 2.0});
  EXPECT_EQ(LogMessages().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Thrown, XEventLoopTimerThrowTest, ::testing::ValuesIn(kThrowCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(XEventLoopTimerTest, FailedInstallationIsReportedAndLeavesTheTimerInert) {
  int notALoop = 0;
  {
    RecordingTimer timer(reinterpret_cast<EventLoopRef>(&notALoop), 0.1, 0.1);
    timer.SetNextFireTime(0.2);
    mClock.Advance(1.0);
    EXPECT_TRUE(timer.mFireTimes.empty());
    EXPECT_EQ(mClock.ScheduledTimerCount(), 0u);
  }
  const Messages messages = LogMessages();  // nothing more from the destructor
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_TRUE(StartsWith(messages[0],
                         "Assertion Failed: InstallEventLoopTimer( mEventLoop, mFireDelay, mInterval, mTimerProc, "
                         "this, &mTimeRef ) == 0 ,  file: "))
      << messages[0];
  EXPECT_TRUE(messages[0].ends_with(", value: -50")) << messages[0];
  EXPECT_TRUE(StartsWith(messages[1], "Assertion Failed: false,  file: ")) << messages[1];
  EXPECT_NE(messages[1].find("XEventLoopTimer.cpp, line: "), std::string::npos) << messages[1];
  EXPECT_TRUE(messages[1].ends_with(", value: 0")) << messages[1];
}

TEST_F(XEventLoopTimerTest, FirstFireAfterTheDelayThenEveryIntervalAndSetIntervalDelaysTheNext) {
  RecordingTimer timer(GetMainEventLoop(), 0.01, 0.001);
  // Steps end half a period off any due time: absolute times near 8e8 s round at 1e-7 s.
  mClock.Advance(0.0095);
  EXPECT_TRUE(timer.mFireTimes.empty());
  mClock.Advance(0.006);
  ExpectTimes(Relative(timer.mFireTimes), {0.010, 0.011, 0.012, 0.013, 0.014, 0.015});

  timer.SetInterval(0.5);  // at 0.0155
  mClock.Advance(0.4995);
  EXPECT_EQ(timer.mFireTimes.size(), 6u);
  mClock.Advance(0.501);
  ExpectTimes(Relative(timer.mFireTimes), {0.010, 0.011, 0.012, 0.013, 0.014, 0.015, 0.5155, 1.0155});
  EXPECT_EQ(mClock.ScheduledTimerCount(), 1u);
  EXPECT_EQ(LogMessages(), Messages{});
}

TEST_F(XEventLoopTimerTest, OneShotStaysInstalledAndFiresAgainAfterSetNextFireTime) {
  RecordingTimer timer(GetMainEventLoop(), 0.2, kEventDurationForever);
  mClock.Advance(5.0);
  timer.SetNextFireTime(0.3);
  mClock.Advance(5.0);
  ExpectTimes(Relative(timer.mFireTimes), {0.2, 5.3});
  EXPECT_EQ(LogMessages(), Messages{});
}

namespace {

struct ForeverCase {
  const char* name;
  double delay;
  double interval;
  std::function<void(XEventLoopTimer&)> atOneSecond;
  std::vector<double> firesByFive;
  std::vector<double> firesBySix;  // after SetNextFireTime(0.25) at five
};

const ForeverCase kForeverCases[] = {
    {"FirstFireForeverOnce", kEventDurationForever, kEventDurationForever, {}, {}, {5.25}},
    {"FirstFireForeverPeriodic", kEventDurationForever, 0.5, {}, {}, {5.25, 5.75}},
    {"NextFireForeverPeriodic", 0.4, 0.5, [](XEventLoopTimer& t) { t.SetNextFireTime(kEventDurationForever); },
     {0.4, 0.9}, {0.4, 0.9, 5.25, 5.75}},
    {"NextFireForeverWhileOncePending", 2.0, kEventDurationForever,
     [](XEventLoopTimer& t) { t.SetNextFireTime(kEventDurationForever); }, {}, {5.25}},
    {"IntervalForever", 0.4, 0.5, [](XEventLoopTimer& t) { t.SetInterval(kEventDurationForever); }, {0.4, 0.9},
     {0.4, 0.9, 5.25}},
};

class XEventLoopTimerForeverTest : public XEventLoopTimerTest, public ::testing::WithParamInterface<ForeverCase> {};

}  // namespace

// A delay of forever never fires (rather than at once, or on every pass of the loop), and a
// later SetNextFireTime still brings the timer back with its period.
TEST_P(XEventLoopTimerForeverTest, ForeverNeverFiresUntilANewFireTime) {
  const ForeverCase& c = GetParam();
  RecordingTimer timer(GetMainEventLoop(), c.delay, c.interval);
  mClock.Advance(1.0);
  if (c.atOneSecond) c.atOneSecond(timer);
  mClock.Advance(4.0);
  ExpectTimes(Relative(timer.mFireTimes), c.firesByFive);

  timer.SetNextFireTime(0.25);
  mClock.Advance(1.0);
  ExpectTimes(Relative(timer.mFireTimes), c.firesBySix);
  EXPECT_EQ(LogMessages(), Messages{});
}

INSTANTIATE_TEST_SUITE_P(Forever, XEventLoopTimerForeverTest, ::testing::ValuesIn(kForeverCases),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

class SelfDeletingTimer : public XEventLoopTimer {
 public:
  SelfDeletingTimer(double interval, int& fires) : XEventLoopTimer(GetMainEventLoop(), 0.1, interval), mFires(fires) {}
  void Fire() override {
    ++mFires;
    delete this;
  }

 private:
  int& mFires;
};

}  // namespace

TEST_F(XEventLoopTimerTest, TimerDeletingItselfInFireFiresOnceAndLeavesNothingScheduled) {
  for (double interval : {kEventDurationForever, 0.05}) {
    int fires = 0;
    new SelfDeletingTimer(interval, fires);
    mClock.Advance(1.0);
    EXPECT_EQ(fires, 1) << interval;
    EXPECT_EQ(mClock.ScheduledTimerCount(), 0u) << interval;
  }
  EXPECT_EQ(LogMessages(), Messages{});
}

// The real loop: a precise QTimer underneath.
TEST_F(XLogTest, OneShotFiresOnTheQtEventLoop) {
  QElapsedTimer elapsed;
  qint64 firedAfter = -1;
  elapsed.start();
  RecordingTimer timer(GetMainEventLoop(), 0.01, kEventDurationForever, [&] { firedAfter = elapsed.elapsed(); });
  PumpUntil([&] { return firedAfter >= 0; });

  EXPECT_EQ(timer.mFireTimes.size(), 1u);
  EXPECT_GE(firedAfter, 9);
  EXPECT_LT(firedAfter, 1000);
}
