// One-shot tasks: what is collected, when the one report comes, and what the child inherits.
#include <gmock/gmock.h>

#include <fcntl.h>
#include <unistd.h>

#include "CFArray.h"
#include "CFData.h"
#include "../../platform/Carbon/TemporaryHome.h"
#include "ChildTaskTestSupport.h"
#include "Utility/AsyncNSTask.h"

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

TEST_F(AsyncNSTaskTest, TheReportWaitsForTheErrorOutputToEndToo) {
  // The output closes and the shell ends; its child still writes to the error output.
  RunShell("exec >&-; (sleep 0.3; echo late >&2) &");
  ASSERT_TRUE(WaitForReport());
  EXPECT_EQ(mCollector.error, "late\n");
  EXPECT_EQ(mCollector.reports.size(), 1u);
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
  RunShell("ls /proc/$$/fd | tr '\\n' ' '; pwd");
  ASSERT_TRUE(WaitForReport());
  close(leaked);
  EXPECT_EQ(mCollector.output, "0 1 2 /\n");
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

}  // namespace
