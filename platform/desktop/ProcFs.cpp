#include "ProcFs.h"

#include <unistd.h>

#include <climits>
#include <fstream>
#include <sstream>

namespace qvdesktop {

namespace {

std::string ProcPath(int inPid, const char* inLeaf) { return "/proc/" + std::to_string(inPid) + "/" + inLeaf; }

}  // namespace

std::optional<ProcessIdentity> ReadProcessIdentity(int inPid) {
  if (inPid <= 0) return std::nullopt;
  std::ifstream file(ProcPath(inPid, "stat"));
  std::string stat;
  if (!std::getline(file, stat)) return std::nullopt;
  // The command name in parentheses may hold spaces and parentheses itself; the fields after
  // the last ")" start with the state (field 3); the start time is field 22.
  size_t close = stat.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(stat.substr(close + 1));
  std::string field;
  for (int number = 3; number <= 22; ++number) {
    if (!(fields >> field)) return std::nullopt;
  }
  try {
    return ProcessIdentity{inPid, std::stoull(field)};
  } catch (...) {
    return std::nullopt;
  }
}

bool IsSameProcessRunning(ProcessIdentity inProcess) {
  auto now = ReadProcessIdentity(inProcess.pid);
  return now && *now == inProcess;
}

std::string ReadExecutable(int inPid) {
  char buffer[PATH_MAX];
  ssize_t length = ::readlink(ProcPath(inPid, "exe").c_str(), buffer, sizeof buffer - 1);
  if (length <= 0) return {};
  std::string path(buffer, static_cast<size_t>(length));
  const std::string deleted = " (deleted)";
  if (path.ends_with(deleted)) path.resize(path.size() - deleted.size());
  return path;
}

std::string ReadCommandName(int inPid) {
  std::ifstream file(ProcPath(inPid, "comm"));
  std::string name;
  std::getline(file, name);
  return name;
}

}  // namespace qvdesktop
