// A helper kept running: its output logged under its debug category, restarted 5 seconds after
// each exit, and stopped for good by Terminate.
#include <gmock/gmock.h>

#include "support/TemporaryHome.h"
#include "support/ChildTaskTestSupport.h"
#include "CoreFoundation/RunLoop.h"
#include "Utility/ChildProcessGroup.h"
#include "Utility/KeepNSTaskRunning.h"

namespace {

using ::testing::HasSubstr;

class KeepNSTaskRunningTest : public ChildTaskTest {
 protected:
  void SetUp() override {
    ChildTaskTest::SetUp();
    SetDebugPreference("<string>XTask WebServer</string>");
    XLogResetDebugLevelForTesting();
  }
  std::vector<std::string> HelperLines() {
    std::vector<std::string> lines;
    for (const std::string& message : LogMessages())
      if (message.rfind("From web server: ", 0) == 0) lines.push_back(message.substr(17));
    return lines;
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

TEST_F(KeepNSTaskRunningTest, WhatAProgramLeftBehindEndsWithItsExit) {
  std::unique_ptr<KeepNSTaskRunning> helper(KeepNSTaskRunning::NewWithCommandAndArguments(
      CFSTR("/bin/sh"), CFSTR("-c"), CFSTR("trap '' TERM; sleep 30 >/dev/null 2>&1 & echo $!; exit 0"), NULL));
  ASSERT_TRUE(PumpUntil([&] { return Count("terminated with status 0") == 1 && !HelperLines().empty(); }));
  const std::vector<pid_t> pids = Pids(HelperLines().front());
  ASSERT_EQ(pids.size(), 1u);
  mLeftRunning = pids;
  mClock.Advance(ChildProcessGroup::kTerminateGrace);
  EXPECT_TRUE(PumpUntil([&] { return !IsAlive(pids[0]); }));
}

TEST_F(KeepNSTaskRunningTest, AProgramThatCannotStartIsTriedAgainLikeOneThatExited) {
  std::unique_ptr<KeepNSTaskRunning> helper(KeepNSTaskRunning::NewWithCommandAndArguments(CFSTR("/nonexistent/helper"), NULL));
  EXPECT_EQ(helper->Pid(), 0);
  mClock.Advance(5.1);
  EXPECT_EQ(Count("launch"), 2u);
  const std::vector<std::string> log = LogMessages();
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& m) { return m.find("launch failed") == 0; }), 2);
}

TEST_F(KeepNSTaskRunningTest, OutputIsLoggedALineAtATimeBoundedAndWithoutRequestsOrHeaders) {
  const char* script =
      "printf 'first\\nsecond\\r\\n'; printf 'par'; sleep 0.1; printf 'tial\\n';"
      "echo 'GET /private?token=1 HTTP/1.1'; echo 'Cookie: session=abc'; echo 'Authorization: Basic dXNlcg==';"
      "printf '%0600d\\n' 0;"
      // A two-byte character across the bound.
      "printf '%511s' '' | tr ' ' a; printf '\\303\\251 rest\\n';"
      "echo 'on error output' >&2; printf 'no line break at the end';"
      "exec >&- 2>&-; sleep 30";
  XTestString cfScript(script);
  std::unique_ptr<KeepNSTaskRunning> helper(
      KeepNSTaskRunning::NewWithCommandAndArguments(CFSTR("/bin/sh"), CFSTR("-c"), static_cast<CFStringRef>(cfScript), NULL));
  const std::vector<std::string> expected = {"first",
                                             "second",
                                             "partial",
                                             std::string(OutputLineSplitter::kMaxLineBytes, '0') + " [...]",
                                             std::string(OutputLineSplitter::kMaxLineBytes - 1, 'a') + " [...]",
                                             "on error output",
                                             "no line break at the end"};
  EXPECT_TRUE(PumpUntil([&] { return HelperLines().size() >= expected.size(); }));
  EXPECT_THAT(HelperLines(), ::testing::UnorderedElementsAreArray(expected));
  helper.reset();
  mClock.Advance(ChildProcessGroup::kTerminateGrace);
}

TEST_F(KeepNSTaskRunningTest, OutputStaysOutOfTheLogWithoutItsDebugCategory) {
  SetDebugPreference("<string>XTask</string>");
  XLogResetDebugLevelForTesting();
  std::unique_ptr<KeepNSTaskRunning> helper(
      KeepNSTaskRunning::NewWithCommandAndArguments(CFSTR("/bin/sh"), CFSTR("-c"), CFSTR("echo serving; exit 2"), NULL));
  ASSERT_TRUE(PumpUntil([&] { return Count("terminated with status 2") == 1; }));
  EXPECT_THAT(HelperLines(), ::testing::IsEmpty());
}

}  // namespace
