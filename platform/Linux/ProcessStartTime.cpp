#include "Linux/ProcessStartTime.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>

namespace qvlinux {

std::optional<uint64_t> ReadProcessStartTime(int inPid) {
  if (inPid <= 0) return std::nullopt;
  std::ifstream file("/proc/" + std::to_string(inPid) + "/stat");
  std::string stat;
  if (!std::getline(file, stat)) return std::nullopt;
  // The command name in parentheses may hold spaces and parentheses itself; the fields after
  // the last ")" start with the state (field 3); the start time is field 22.
  const size_t close = stat.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(stat.substr(close + 1));
  std::string field;
  for (int number = 3; number <= 22; ++number) {
    if (!(fields >> field)) return std::nullopt;
  }
  try {
    return std::stoull(field);
  } catch (...) {
    return std::nullopt;
  }
}

std::string CurrentWriterTag() {
  static pid_t sPid = 0;
  static std::string sTag;
  const pid_t pid = getpid();
  if (pid != sPid) {
    sPid = pid;
    sTag = std::to_string(pid) + "-" + std::to_string(ReadProcessStartTime(pid).value_or(0));
  }
  return sTag;
}

bool HasWriterEnded(int inPid, uint64_t inStartTime) {
  if (inPid <= 0) return false;
  if (inStartTime != 0) {
    if (const std::optional<uint64_t> now = ReadProcessStartTime(inPid)) return *now != inStartTime;
  }
  return kill(inPid, 0) != 0 && errno == ESRCH;
}

}  // namespace qvlinux
