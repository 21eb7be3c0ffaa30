// When a process started, as /proc gives it: with the pid, what tells one process from a later
// one that was given the same pid.
#pragma once

#include <cstdint>
#include <optional>

namespace qvlinux {

// Clock ticks after boot; nothing when no process has the pid (or /proc does not say).
std::optional<uint64_t> ReadProcessStartTime(int inPid);

}  // namespace qvlinux
