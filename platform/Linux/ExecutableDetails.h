// The sixteen bytes by which the editor recognises an engine build: the program file's
// modification time as a Mac UTCDateTime, then its size, little-endian as laid out in memory.
//   0  u16  seconds since 1904-01-01 UTC, bits 32 to 47
//   2  u32  seconds since 1904-01-01 UTC, bits 0 to 31
//   6  u16  the fraction of the second in 1/65536
//   8  u64  the file's size in bytes
#pragma once

#include <array>
#include <cstdint>
#include <ctime>

namespace qvlinux {

using ExecutableDetails = std::array<uint8_t, 16>;

// All zero when the file cannot be read.
ExecutableDetails ComputeExecutableDetails(const char* inPath);

// The first eight bytes for a time since 1970 (seconds and nanoseconds, as stat gives them).
void EncodeUTCDateTime(const timespec& inTime, uint8_t outBytes[8]);

}  // namespace qvlinux
