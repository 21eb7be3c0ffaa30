#include "desktop/ProcFs.h"

#include <unistd.h>

#include <climits>
#include <fstream>

#include "Linux/ProcessStartTime.h"

namespace qvdesktop {

namespace {

std::string ProcPath(int inPid, const char* inLeaf) { return "/proc/" + std::to_string(inPid) + "/" + inLeaf; }

}  // namespace

std::optional<ProcessIdentity> ReadProcessIdentity(int inPid) {
  const std::optional<uint64_t> startTime = qvlinux::ReadProcessStartTime(inPid);
  if (!startTime) return std::nullopt;
  return ProcessIdentity{inPid, *startTime};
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
