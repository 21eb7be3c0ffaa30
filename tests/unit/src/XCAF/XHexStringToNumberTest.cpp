#include <gtest/gtest.h>

#include <string>

#include "XCAF/XCoreFoundation.h"
#include "support/XLogTestSupport.h"

namespace {

struct HexCase {
  std::string text;
  UInt32 value;
};

const HexCase kHexCases[] = {
    {"ff", 255},
    {"FF", 255},
    {"deadBEEF", 0xDEADBEEFu},
    {"G1", 0},
    {"0x1F", 0},
    {"1f ", 0},
    {"-1", 0},
    {"", 0},
    {"1FFFFFFFF", 4294967295u},
    {"123456789", 0x23456789u},
    {"caf\xC3\xA9", 0},
    {std::string(255, 'f'), 0xFFFFFFFFu},
    {std::string(256, '1'), 0x11111111u},
    {std::string(4000, '0') + "deadBEEF", 0xDEADBEEFu},
    {std::string(300, '0') + "g", 0},
};

}  // namespace

TEST(XHexStringToNumberTest, ReadsHexDigitsOnly) {
  for (const HexCase& c : kHexCases) {
    EXPECT_EQ(HexStringToNumber(XTestString(c.text)), c.value) << '"' << c.text << '"';
  }
}

TEST(XHexStringToNumberTest, NullIsReportedOnStandardOutputAndGivesZero) {
  ::testing::internal::CaptureStdout();
  const UInt32 value = HexStringToNumber(nullptr);
  const std::string printed = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(value, 0u);
  EXPECT_NE(printed.find("XCoreFoundation.cpp:"), std::string::npos) << printed;
  EXPECT_TRUE(printed.ends_with(": failed assertion `inString != nil'\n")) << printed;
}
