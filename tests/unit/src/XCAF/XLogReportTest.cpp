#include <gtest/gtest.h>
#include <stdlib.h>

#include <QGuiApplication>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "CoreFoundation/CallBarrier.h"
#include "Carbon/Files.h"
#include "XCAF/XCoreFoundation.h"
#include "XCAF/XException.h"
#include "support/XLogTestSupport.h"

using Messages = std::vector<std::string>;

TEST_F(XLogTest, ProcessLineNamesTheProcessOrUnknown) {
  SetDebugPreference("<string>RunningApplicationsList</string>");
  ::testing::internal::CaptureStderr();
  XLogProcess("RunningApplicationsList", CFSTR("front %@"), ProcessSerialNumber{0, kCurrentProcess});
  XLogProcess("always", CFSTR("gone %@"), ProcessSerialNumber{0xFFFFFFFFu, 7});
  XLogProcess("HotKey", CFSTR("hidden %@"), ProcessSerialNumber{0, kCurrentProcess});
  const std::string console = ::testing::internal::GetCapturedStderr();

  EXPECT_EQ(LogMessages(), (Messages{"Debugging level set to 'RunningApplicationsList'",
                                     "front Quorvane Tests (PSN<0:2>)", "gone Unknown (PSN<4294967295:7>)"}));
  EXPECT_EQ(console, "Quorvane Tests: gone Unknown (PSN<4294967295:7>)\n");
}

TEST_F(XLogTest, FileLineNamesTheURLOrUnknown) {
  const std::string path = mRoot + "/Macros.plist";
  std::ofstream(path) << "x";
  FSRef file{};
  ASSERT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8*>(path.c_str()), &file, nullptr), noErr);
  const FSRef nothing{};

  XLogFileURL("always", CFSTR("saved %@"), file);
  XLogFileURL("always", CFSTR("lost %@"), nothing);
  XLogFileURL("HotKey", CFSTR("hidden %@"), file);
  EXPECT_EQ(LogMessages(), (Messages{"saved file://" + path, "lost Unknown"}));
}

TEST_F(XLogTest, ErrorReportsAreAlwaysWrittenWithAConsoleCopy) {
  // The test program's GUI application on a platform without a display: the bell is skipped,
  // the report is not.
  ASSERT_TRUE(qobject_cast<QGuiApplication*>(QCoreApplication::instance()));

  ::testing::internal::CaptureStderr();
  XReportError(CFSTR("disk full"));
  XReportError("SaveRecentApplications Exception");
  const std::string console = ::testing::internal::GetCapturedStderr();

  EXPECT_EQ(LogMessages(), (Messages{"ERROR: disk full", "ERROR: SaveRecentApplications Exception"}));
  EXPECT_EQ(console, "Quorvane Tests: ERROR: disk full\nQuorvane Tests: ERROR: SaveRecentApplications Exception\n");
}

namespace {

struct UncaughtCase {
  const char* name;
  std::function<void()> thrower;
  std::string message;
};

struct Unrelated {};

const UncaughtCase kUncaught[] = {
    {"XException", [] { throw XException(CFSTR("mTimerProc"), -123, "Timer.cpp", 42); },
     "WARNING: Uncaught Exception in scan: mTimerProc, Timer.cpp, line 42"},
    {"Int", [] { throw -50; }, "WARNING: Uncaught Exception in scan: int -50"},
    {"StdException", [] { throw std::runtime_error("bad form"); }, "WARNING: Uncaught Exception in scan: bad form"},
    {"Other", [] { throw Unrelated{}; }, "WARNING: Uncaught Exception in scan: unknown exception"},
};

class XLogUncaughtTest : public XLogTest, public ::testing::WithParamInterface<UncaughtCase> {};

}  // namespace

TEST_P(XLogUncaughtTest, IsWrittenWithAConsoleCopyWhateverTheCategories) {
  ::testing::internal::CaptureStderr();
  try {
    GetParam().thrower();
  } catch (...) {
    XLogUncaughtCurrentException(CFSTR("scan"));
  }
  const std::string console = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(LogMessages(), Messages{GetParam().message});
  EXPECT_EQ(console, "Quorvane Tests: " + GetParam().message + "\n");
}

// The layers below report through the same barrier, and name the system's exception by what().
TEST_P(XLogUncaughtTest, TheCallBarrierReportsItInTheSameWords) {
  ::testing::internal::CaptureStderr();
  const bool returned = qvcf::SafeCall("scan", GetParam().thrower);
  const std::string console = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(returned);
  EXPECT_EQ(LogMessages(), Messages{GetParam().message});
  EXPECT_EQ(console, "Quorvane Tests: " + GetParam().message + "\n");
}

INSTANTIATE_TEST_SUITE_P(Thrown, XLogUncaughtTest, ::testing::ValuesIn(kUncaught),
                         [](const auto& info) { return std::string(info.param.name); });
