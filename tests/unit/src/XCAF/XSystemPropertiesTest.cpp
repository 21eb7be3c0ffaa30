#include <gtest/gtest.h>

#include <array>

#include "XCAF/XSystemProperties.h"

namespace {

TEST(XSystemProperties, VersionComparisonIsMajorThenMinorThenBugFix) {
  const struct {
    SInt32 running[3];
    SInt32 asked[3];
    bool before;
  } cases[] = {
      {{10, 5, 0}, {10, 5, 0}, false}, {{10, 4, 11}, {10, 5, 0}, true}, {{10, 6, 0}, {10, 5, 0}, false},
      {{10, 5, 8}, {10, 6, 0}, true},  {{9, 9, 9}, {10, 0, 0}, true},   {{11, 0, 0}, {10, 9, 9}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(XSystemProperties::IsVersionBefore(c.running[0], c.running[1], c.running[2], c.asked[0], c.asked[1],
                                                 c.asked[2]),
              c.before)
        << c.running[0] << "." << c.running[1] << "." << c.running[2] << " before " << c.asked[0] << "."
        << c.asked[1] << "." << c.asked[2];
  }
}

TEST(XSystemProperties, LinuxPassesTheStartUpCheckAsMacOSX106) {
  SInt32 major = 0, minor = 0, bugFix = -1;
  XSystemProperties::GetSystemVersion(major, minor, bugFix);
  EXPECT_EQ((std::array<SInt32, 3>{major, minor, bugFix}), (std::array<SInt32, 3>{10, 6, 0}));
  EXPECT_FALSE(XSystemProperties::IsSystemVersionBefore(10, 5, 0));
  EXPECT_FALSE(XSystemProperties::IsSystemVersionBefore(10, 6, 0));
  EXPECT_TRUE(XSystemProperties::IsSystemVersionBefore(10, 6, 1));
}

}  // namespace
