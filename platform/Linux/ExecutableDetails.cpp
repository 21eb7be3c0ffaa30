#include "Linux/ExecutableDetails.h"

#include <sys/stat.h>

namespace qvlinux {

namespace {

// 66 years, 17 of them leap years.
constexpr int64_t kSecondsFrom1904To1970 = 2082844800;

void PutLittleEndian(uint64_t inValue, int inWidth, uint8_t* outBytes) {
  for (int i = 0; i < inWidth; ++i) outBytes[i] = uint8_t(inValue >> (8 * i));
}

}  // namespace

void EncodeUTCDateTime(const timespec& inTime, uint8_t outBytes[8]) {
  const uint64_t seconds = uint64_t(int64_t(inTime.tv_sec) + kSecondsFrom1904To1970);
  const uint64_t fraction = uint64_t(inTime.tv_nsec) * 65536u / 1000000000u;
  PutLittleEndian(seconds >> 32, 2, outBytes);
  PutLittleEndian(seconds & 0xFFFFFFFFu, 4, outBytes + 2);
  PutLittleEndian(fraction, 2, outBytes + 6);
}

ExecutableDetails ComputeExecutableDetails(const char* inPath) {
  ExecutableDetails details{};
  struct stat info;
  if (!inPath || !*inPath || stat(inPath, &info) != 0 || !S_ISREG(info.st_mode)) return details;
  EncodeUTCDateTime(info.st_mtim, details.data());
  PutLittleEndian(uint64_t(info.st_size), 8, details.data() + 8);
  return details;
}

}  // namespace qvlinux
