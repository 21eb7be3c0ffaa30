// A helper kept running: its output logged, restarted 5 seconds after each exit, and stopped
// for good by Terminate.
#include <gmock/gmock.h>

#include "../../platform/Carbon/TemporaryHome.h"
#include "ChildTaskTestSupport.h"
#include "RunLoop.h"
#include "Utility/ChildProcessGroup.h"
#include "Utility/KeepNSTaskRunning.h"

namespace {

using ::testing::HasSubstr;

class KeepNSTaskRunningTest : public ChildTaskTest {
 protected:
  void SetUp() override {
    ChildTaskTest::SetUp();
    SetDebugPreference("<string>XTask</string>");
    XLogResetDebugLevelForTesting();
  }
  size_t Count(const std::string& inMessage) {
    const std::vector<std::string> log = LogMessages();
    return std::count(log.begin(), log.end(), inMessage);
  }

  // Restarts wait on run-loop time, which the test moves on; the program runs in real time.
  qvcf::ManualRunLoopClock mClock;
};

TEST_F(KeepNSTaskRunningTest, AProgramThatExitsIsStartedAgainFiveSecondsLater) {
  std::unique_ptr<KeepNSTaskRunning> helper(
      KeepNSTaskRunning::NewWithCommandAndArguments(CFSTR("/bin/sh"), CFSTR("-c"), CFSTR("echo serving; exit 2"), NULL));
  EXPECT_NE(helper->Pid(), 0);
  ASSERT_TRUE(PumpUntil([&] { return Count("terminated with status 2") == 1; }));
  EXPECT_THAT(LogMessages(), ::testing::Contains("From web server: serving"));
  EXPECT_EQ(helper->Pid(), 0);

  mClock.Advance(4.9);
  EXPECT_EQ(helper->Pid(), 0);
  mClock.Advance(0.2);
  EXPECT_NE(helper->Pid(), 0);
  EXPECT_EQ(Count("launch"), 2u);
  ASSERT_TRUE(PumpUntil([&] { return Count("terminated with status 2") == 2; }));
}

TEST_F(KeepNSTaskRunningTest, TerminateDuringTheWaitPreventsTheRestart) {
  std::unique_ptr<KeepNSTaskRunning> helper(
      KeepNSTaskRunning::NewWithCommandAndArguments(CFSTR("/bin/sh"), CFSTR("-c"), CFSTR("exit 0"), NULL));
  ASSERT_TRUE(PumpUntil([&] { return Count("terminated with status 0") == 1; }));
  mClock.Advance(2.0);
  helper->Terminate();
  mClock.Advance(10.0);
  EXPECT_EQ(helper->Pid(), 0);
  EXPECT_EQ(Count("launch"), 1u);
}

TEST_F(KeepNSTaskRunningTest, TerminateEndsARunningProgram) {
  std::unique_ptr<KeepNSTaskRunning> helper(
      KeepNSTaskRunning::NewWithCommandAndArguments(CFSTR("/bin/sleep"), CFSTR("30"), NULL));
  const pid_t pid = helper->Pid();
  ASSERT_NE(pid, 0);
  helper.reset();
  // The program is reaped once its group is past the grace for SIGKILL.
  mClock.Advance(ChildProcessGroup::kTerminateGrace);
  ASSERT_TRUE(PumpUntil([&] { return kill(pid, 0) != 0; }));
}

TEST_F(KeepNSTaskRunningTest, AProgramThatCannotStartIsTriedAgainLikeOneThatExited) {
  std::unique_ptr<KeepNSTaskRunning> helper(KeepNSTaskRunning::NewWithCommandAndArguments(CFSTR("/nonexistent/helper"), NULL));
  EXPECT_EQ(helper->Pid(), 0);
  mClock.Advance(5.1);
  EXPECT_EQ(Count("launch"), 2u);
  const std::vector<std::string> log = LogMessages();
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& m) { return m.find("launch failed") == 0; }), 2);
}

}  // namespace
