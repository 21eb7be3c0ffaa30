#include "Linux/ExecutableDetails.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

uint64_t LittleEndian(const uint8_t* inBytes, int inWidth) {
  uint64_t value = 0;
  for (int i = inWidth - 1; i >= 0; --i) value = (value << 8) | inBytes[i];
  return value;
}

struct DateCase {
  const char* what;
  timespec time;
  uint16_t high;
  uint32_t low;
  uint16_t fraction;
};

TEST(ExecutableDetails, DatesCountSecondsFrom1904InThreeLittleEndianFields) {
  const DateCase cases[] = {
      {"the Unix epoch", {0, 0}, 0, 2082844800u, 0},
      {"half a second later", {0, 500000000}, 0, 2082844800u, 32768},
      {"the last nanosecond of a second stays in the fraction", {1, 999999999}, 0, 2082844801u, 65535},
      {"2001-01-01, the Mac's own reference date", {978307200, 0}, 0, 3061152000u, 0},
      // 2^32 seconds after 1904 is 2040-02-06 06:28:16 UTC: the low field wraps, the high one counts.
      {"the first second beyond 32 bits", {2212122496, 0}, 1, 0u, 0},
      {"a date before 1970", {-2082844800, 0}, 0, 0u, 0},
  };
  for (const DateCase& c : cases) {
    uint8_t bytes[8] = {};
    qvlinux::EncodeUTCDateTime(c.time, bytes);
    EXPECT_EQ(LittleEndian(bytes, 2), c.high) << c.what;
    EXPECT_EQ(LittleEndian(bytes + 2, 4), c.low) << c.what;
    EXPECT_EQ(LittleEndian(bytes + 6, 2), c.fraction) << c.what;
  }
}

class ExecutableDetailsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/qv-details-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    mFolder = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(mFolder); }
  std::string mFolder;
};

TEST_F(ExecutableDetailsFile, HoldsTheFilesModificationTimeAndSize) {
  const std::string path = mFolder + "/Quorvane Engine";
  std::ofstream(path) << std::string(70000, 'x');
  const timespec times[2] = {{0, UTIME_OMIT}, {1700000000, 250000000}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);

  const qvlinux::ExecutableDetails details = qvlinux::ComputeExecutableDetails(path.c_str());
  EXPECT_EQ(LittleEndian(details.data(), 2), 0u);
  EXPECT_EQ(LittleEndian(details.data() + 2, 4), 1700000000u + 2082844800u);
  EXPECT_EQ(LittleEndian(details.data() + 6, 2), 16384u);
  EXPECT_EQ(LittleEndian(details.data() + 8, 8), 70000u);
}

TEST_F(ExecutableDetailsFile, AreSixteenZeroBytesWhenThereIsNoProgramFile) {
  const qvlinux::ExecutableDetails zero{};
  EXPECT_EQ(qvlinux::ComputeExecutableDetails((mFolder + "/missing").c_str()), zero);
  EXPECT_EQ(qvlinux::ComputeExecutableDetails(mFolder.c_str()), zero) << "a folder is no program";
  EXPECT_EQ(qvlinux::ComputeExecutableDetails(""), zero);
  EXPECT_EQ(qvlinux::ComputeExecutableDetails(nullptr), zero);
}

}  // namespace
