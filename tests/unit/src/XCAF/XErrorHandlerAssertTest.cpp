#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "CFMethods/XAssert.h"
#include "support/XLogTestSupport.h"

using Messages = std::vector<std::string>;

namespace {

std::string Report(const std::string& condition, int line, int value) {
  return "Assertion Failed: " + condition + ",  file: " __FILE__ ", line: " + std::to_string(line) +
         ", value: " + std::to_string(value);
}

int gCalls = 0;
OSStatus Failing() {
  ++gCalls;
  return paramErr;
}
OSStatus Succeeding() {
  ++gCalls;
  return noErr;
}

}  // namespace

TEST_F(XLogTest, AssertReportsTheExpandedConditionOnceAndCarriesOn) {
  const void* ref = nullptr;
  int evaluations = 0;
  ::testing::internal::CaptureStderr();
  XAssert( ref != NULL ); const int line = __LINE__;
  XAssert( ++evaluations == 1 );
  // Usable as a statement where a single statement is expected.
  const int ifLine = __LINE__ + 2;
  if (evaluations)
    XAssert( evaluations == 2 );
  else
    XAssert( false );
  const std::string console = ::testing::internal::GetCapturedStderr();

  EXPECT_EQ(evaluations, 1);
  EXPECT_EQ(LogMessages(), (Messages{Report("ref != __null", line, 0), Report("evaluations == 2", ifLine, 0)}));
  EXPECT_EQ(console.rfind("Quorvane Tests: " + Report("ref != __null", line, 0) + "\n", 0), 0u) << console;
}

TEST_F(XLogTest, AssertNoErrReportsTheStatusOfOneEvaluation) {
  gCalls = 0;
  XAssertNoErr( Succeeding() );
  XAssertNoErr( Failing() ); const int line = __LINE__;
  EXPECT_EQ(gCalls, 2);
  EXPECT_EQ(LogMessages(), Messages{Report("Failing() == 0 ", line, paramErr)});
}

// A program without the log still hears of its failed assertions.
TEST_F(XLogTest, WithoutTheLogsReporterAnAssertionGoesToStandardError) {
  const XAssertionReporter logs = XSetAssertionReporter(nullptr);
  ::testing::internal::CaptureStderr();
  XAssertNoErr( Failing() ); const int line = __LINE__;
  const std::string console = ::testing::internal::GetCapturedStderr();
  XSetAssertionReporter(logs);

  EXPECT_EQ(console, Report("Failing() == 0 ", line, paramErr) + "\n");
  EXPECT_EQ(LogMessages(), Messages{});
}

TEST_F(XLogTest, ConsoleAssertPrintsOnStandardOutputOnly) {
  const char* text = nullptr;
  int evaluations = 0;
  ::testing::internal::CaptureStdout();
  XConsoleAssert( text != NULL ); const int line = __LINE__;
  XConsoleAssert( ++evaluations == 1 );
  const std::string printed = ::testing::internal::GetCapturedStdout();

  EXPECT_EQ(evaluations, 1);
  EXPECT_EQ(printed, std::string(__FILE__) + ":" + std::to_string(line) + ": failed assertion `text != __null'\n");
  EXPECT_EQ(LogMessages(), Messages{});
}
