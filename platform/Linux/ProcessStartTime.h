// When a process started, as /proc gives it: with the pid, what tells one process from a later
// one that was given the same pid.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qvlinux {

// Clock ticks after boot; nothing when no process has the pid (or /proc does not say).
std::optional<uint64_t> ReadProcessStartTime(int inPid);

// This process as the files it writes for a while name it, "<pid>-<start time>": the pid alone
// could be another program's by the time someone looks. Worked out again in a child after fork.
std::string CurrentWriterTag();

// Whether the writer so named has ended: its pid now belongs to a process that started at
// another time, or to none. Without a start time (0) only a pid no process has will do.
bool HasWriterEnded(int inPid, uint64_t inStartTime);

}  // namespace qvlinux
