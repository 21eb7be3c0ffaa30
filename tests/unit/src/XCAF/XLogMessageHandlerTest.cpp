#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <string>
#include <vector>

#include "support/XLogTestSupport.h"

namespace {

Q_LOGGING_CATEGORY(lcComponent, "qv.component")
Q_LOGGING_CATEGORY(lcForeign, "foreign.component")

}  // namespace

TEST_F(XLogTest, PlatformCategoriesReachTheLogAsOneLineAndOthersKeepQtsOutput) {
  ::testing::internal::CaptureStderr();
  qCWarning(lcComponent, "X server did not answer %s\nforged line", "GetGeometry");
  qCInfo(lcComponent, "file only");
  qCWarning(lcForeign, "not for the log");
  const std::string console = ::testing::internal::GetCapturedStderr();

  EXPECT_EQ(LogMessages(),
            (std::vector<std::string>{"X server did not answer GetGeometry\\nforged line", "file only"}));
  EXPECT_EQ(console.find("Quorvane Tests: X server did not answer GetGeometry\\nforged line\n"), 0u) << console;
  EXPECT_EQ(console.find("file only"), std::string::npos) << console;
}
