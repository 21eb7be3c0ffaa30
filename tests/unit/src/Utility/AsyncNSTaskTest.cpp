// One-shot tasks: what is collected, when the one report comes, and what the child inherits.
#include <gmock/gmock.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "CoreFoundation/CFArray.h"
#include "CoreFoundation/CFData.h"
#include "support/TemporaryHome.h"
#include "support/ChildTaskTestSupport.h"
#include "CoreFoundation/RunLoop.h"
#include "Utility/AsyncNSTask.h"
#include "Utility/ChildProcessGroup.h"

namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

std::string Text(CFDataRef inData) {
  return inData ? std::string(reinterpret_cast<const char*>(CFDataGetBytePtr(inData)), CFDataGetLength(inData)) : "<null>";
}

// Keeps every report it gets, from either side.
class Collector : public AsyncNSTaskProtocol, public AsyncNSTaskInterface {
 public:
  void AsyncNSTaskFinishedWithData(AsyncNSTask*, CFDataRef inData, CFDataRef inError) override {
    Record("delegate", inData, inError);
  }
  void FinishedWithData(AsyncNSTask*, CFDataRef inData, CFDataRef inError) override {
    Record("receiver", inData, inError);
  }
  std::vector<std::string> reports;
  std::string output, error;

 private:
  void Record(const char* inFrom, CFDataRef inData, CFDataRef inError) {
    reports.push_back(inFrom);
    output = Text(inData);
    error = Text(inError);
  }
};

class AsyncNSTaskTest : public ChildTaskTest {
 protected:
  // Runs a shell command as the script actions do: the shell is the program, the script its
  // argument.
  void RunShell(const char* inScript, bool inMerge = false) {
    auto task = AsyncNSTask::InitWithReceiver(&mCollector);
    task->SetMergeStdErr(inMerge);
    XTestString script(inScript);
    task->LaunchWithCommandAndArguments(CFSTR("/bin/sh"), CFSTR("-c"), static_cast<CFStringRef>(script), NULL);
    // The task keeps itself alive: this reference goes at once.
  }
  bool WaitForReport() {
    return PumpUntil([&] { return !mCollector.reports.empty(); });
  }

  Collector mCollector;
};

TEST_F(AsyncNSTaskTest, ACommandThatPrintsNothingReportsEmptyOutput) {
  RunShell("exit 3");
  ASSERT_TRUE(WaitForReport());
  EXPECT_EQ(mCollector.output, "");
  EXPECT_EQ(mCollector.error, "");
}

TEST_F(AsyncNSTaskTest, AllOutputIsReportedEvenWhenTheProcessEndsBeforeItIsRead) {
  // More than a pipe holds, and the writer is gone long before the reader is done.
  RunShell("head -c 300000 /dev/zero | tr '\\0' x");
  ASSERT_TRUE(WaitForReport());
  EXPECT_EQ(mCollector.output.size(), 300000u);
}

TEST_F(AsyncNSTaskTest, ErrorOutputIsCollectedApartOrWithTheOutput) {
  RunShell("echo out; echo err >&2", true);
  ASSERT_TRUE(WaitForReport());
  EXPECT_THAT(mCollector.output, HasSubstr("out\n"));
  EXPECT_THAT(mCollector.output, HasSubstr("err\n"));
  EXPECT_EQ(mCollector.error, "");

  mCollector = Collector();
  RunShell("echo out; echo err >&2");
  ASSERT_TRUE(WaitForReport());
  EXPECT_EQ(mCollector.output, "out\n");
  EXPECT_EQ(mCollector.error, "err\n");
}

TEST_F(AsyncNSTaskTest, ErrorOutputHeldOpenInTheBackgroundIsReadOnlyAShortMomentLonger) {
  // The shell ends and closes its output; what it started keeps the error output open.
  RunShell("echo out; echo err >&2; sleep 30 >/dev/null & echo $!");
  ASSERT_TRUE(WaitForReport());
  const std::vector<pid_t> pids = Pids(mCollector.output.substr(4));
  ASSERT_EQ(pids.size(), 1u) << mCollector.output;
  mLeftRunning = pids;
  EXPECT_EQ(mCollector.output.substr(0, 4), "out\n");
  EXPECT_EQ(mCollector.error, "err\n");
  // A command may start something in the background on purpose.
  EXPECT_TRUE(IsAlive(pids[0]));
}

TEST_F(AsyncNSTaskTest, CollectedOutputIsCutAtItsLimitAndTheCutIsSaidWhereErrorOutputGoes) {
  const std::string script =
      "head -c " + std::to_string(AsyncNSTask::kOutputLimit + 100000) + " /dev/zero | tr '\\0' x; echo done >&2";
  const std::string notice = "[output cut after " + std::to_string(AsyncNSTask::kOutputLimit) + " bytes]\n";
  const std::string all(AsyncNSTask::kOutputLimit, 'x');

  RunShell(script.c_str());
  ASSERT_TRUE(WaitForReport());
  EXPECT_TRUE(mCollector.output == all) << mCollector.output.size() << " bytes";
  // The command still ran to its end.
  EXPECT_EQ(mCollector.error, "done\n" + notice);

  mCollector = Collector();
  RunShell(script.c_str(), true);
  ASSERT_TRUE(WaitForReport());
  EXPECT_TRUE(mCollector.output == all + "\n" + notice) << mCollector.output.substr(AsyncNSTask::kOutputLimit);
  EXPECT_EQ(mCollector.error, "");
}

TEST_F(AsyncNSTaskTest, DelegateAndReceiverAreEachToldOnceDelegateFirst) {
  auto task = AsyncNSTask::InitWithDelegate(&mCollector, &mCollector);
  task->LaunchWithCommandAndArguments(CFSTR("/bin/echo"), CFSTR("hello"), NULL);
  task.reset();
  ASSERT_TRUE(PumpUntil([&] { return mCollector.reports.size() == 2; }));
  PumpFor(100);
  EXPECT_THAT(mCollector.reports, ::testing::ElementsAre("delegate", "receiver"));
  EXPECT_EQ(mCollector.output, "hello\n");
}

TEST_F(AsyncNSTaskTest, TerminatingBeforeTheLaunchStartsNothingAndReportsNothing) {
  const std::string marker = mRoot + "/started";
  auto task = AsyncNSTask::InitWithReceiver(&mCollector);
  XTestString script("touch '" + marker + "'");
  task->LaunchWithCommandAndArguments(CFSTR("/bin/sh"), CFSTR("-c"), static_cast<CFStringRef>(script), NULL);
  task->Terminate();
  PumpFor(200);
  EXPECT_TRUE(mCollector.reports.empty());
  EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(AsyncNSTaskTest, ACommandThatCannotStartIsReportedOnceAtOnceWithTheReason) {
  auto task = AsyncNSTask::InitWithReceiver(&mCollector);
  task->LaunchWithCommand(CFSTR("/nonexistent/program"), NULL);
  task.reset();
  ASSERT_TRUE(PumpUntil([&] { return !mCollector.reports.empty(); }, 500));
  PumpFor(100);
  EXPECT_EQ(mCollector.reports.size(), 1u);
  EXPECT_EQ(mCollector.output, "");
  EXPECT_THAT(mCollector.error, HasSubstr("/nonexistent/program"));
  EXPECT_THAT(mCollector.error, HasSubstr("No such file or directory"));
}

TEST_F(AsyncNSTaskTest, TheChildGetsOnlyTheStandardDescriptorsAndRunsInTheRootFolder) {
  // A descriptor of ours that would otherwise be inherited.
  const int leaked = open("/dev/null", O_RDONLY);
  ASSERT_GE(leaked, 3);
  // A simple command, no pipe: while a pipeline's first command lists the shell's descriptors,
  // the shell may still hold its own ends of the pipe.
  RunShell("ls /proc/$$/fd; pwd");
  ASSERT_TRUE(WaitForReport());
  close(leaked);
  EXPECT_EQ(mCollector.output, "0\n1\n2\n/\n");
}

TEST_F(AsyncNSTaskTest, ErrorOutputCanAlsoGoToTheLog) {
  auto task = AsyncNSTask::InitWithReceiver(&mCollector);
  task->SetLogStdErr(true);
  task->LaunchWithCommandAndArguments(CFSTR("/bin/sh"), CFSTR("-c"), CFSTR("echo trouble >&2"), NULL);
  task.reset();
  ASSERT_TRUE(WaitForReport());
  EXPECT_THAT(LogMessages(), Contains(">trouble"));
  EXPECT_EQ(mCollector.error, "trouble\n");
}

// Stopping a run that has not ended: by its time-out, or by Terminate. Each script writes
// "partial", then the pids that must end to the file PIDS.
struct StopCase {
  const char* name;
  const char* script;
  size_t pids;
  bool timeOut;  // else Terminate
};

void PrintTo(const StopCase& inCase, std::ostream* outStream) { *outStream << inCase.name; }

class AsyncNSTaskStopTest : public AsyncNSTaskTest, public ::testing::WithParamInterface<StopCase> {
 protected:
  // The launch, the time-out and the grace before SIGKILL wait on run-loop time, which the
  // test moves on.
  qvcf::ManualRunLoopClock mClock;
};

TEST_P(AsyncNSTaskStopTest, NothingTheCommandStartedOutlivesTheStop) {
  const std::string pidFile = mRoot + "/pids";
  std::string script = GetParam().script;
  script.replace(script.find("PIDS"), 4, "'" + pidFile + "'");
  auto task = AsyncNSTask::InitWithReceiver(&mCollector);
  task->SetTimeout(5.0);
  XTestString cfScript(script);
  task->LaunchWithCommandAndArguments(CFSTR("/bin/sh"), CFSTR("-c"), static_cast<CFStringRef>(cfScript), NULL);
  mClock.Advance(0.001);

  std::vector<pid_t> pids;
  ASSERT_TRUE(PumpUntil([&] {
    std::ifstream in(pidFile);
    pids = Pids(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    return pids.size() >= GetParam().pids;
  }));
  ASSERT_EQ(pids.size(), GetParam().pids);
  mLeftRunning = pids;
  // What the script wrote before its pids is in the pipe: a few turns of the loop read it.
  PumpFor(100);

  if (GetParam().timeOut) {
    mClock.Advance(4.9);
    EXPECT_TRUE(mCollector.reports.empty());
    mClock.Advance(0.2);
    ASSERT_EQ(mCollector.reports.size(), 1u);
    EXPECT_EQ(mCollector.output, "partial\n");
    EXPECT_EQ(mCollector.error, "[stopped: no end after 5 seconds]\n");
  } else {
    task->Terminate();
  }
  task.reset();
  mClock.Advance(ChildProcessGroup::kTerminateGrace);
  EXPECT_TRUE(PumpUntil([&] { return std::none_of(pids.begin(), pids.end(), IsAlive); }));
  EXPECT_EQ(mCollector.reports.size(), GetParam().timeOut ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Stops, AsyncNSTaskStopTest,
    ::testing::Values(
        StopCase{"TimeOutOfACommandThatNeverEnds", "echo partial; sleep 30 & echo $$ $! > PIDS; wait", 2, true},
        StopCase{"TimeOutWithWhatItLeftHoldingTheOutput", "echo partial; sleep 30 & echo $! > PIDS", 1, true},
        StopCase{"TerminateWithWhatItLeftHoldingTheOutput", "echo partial; sleep 30 & echo $! > PIDS", 1, false},
        StopCase{"TerminateOfAShellIgnoringSigterm", "trap '' TERM; echo partial; sleep 30 & echo $$ $! > PIDS; wait", 2,
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
