#include "desktop/x11/LinuxProcessControl.h"

#include <unistd.h>

#include <csignal>

#include "desktop/x11/DesktopEntryLauncher.h"
#include "desktop/ProcFs.h"
#include "desktop/x11/ProcessHandle.h"
#include "desktop/x11/StartupNotification.h"

namespace qvdesktop::x11 {

namespace {

bool SendSignal(ProcessIdentity inProcess, int inSignal) {
  auto handle = ProcessHandle::Open(inProcess);
  return handle && handle->Signal(inSignal);
}

}  // namespace

LinuxProcessControl::LinuxProcessControl() = default;
LinuxProcessControl::~LinuxProcessControl() = default;

void LinuxProcessControl::EnableStartupNotification(X11Connection& inConnection) {
  mStartupNotifier = std::make_unique<StartupNotifier>(inConnection);
}

ProcessIdentity LinuxProcessControl::Self() {
  static const ProcessIdentity sSelf = ReadProcessIdentity(::getpid()).value_or(ProcessIdentity{::getpid(), 0});
  return sSelf;
}

std::optional<ProcessIdentity> LinuxProcessControl::Identify(int inPid) { return ReadProcessIdentity(inPid); }

bool LinuxProcessControl::IsAlive(ProcessIdentity inProcess) { return IsSameProcessRunning(inProcess); }

std::string LinuxProcessControl::Executable(ProcessIdentity inProcess) {
  if (!IsSameProcessRunning(inProcess)) return {};
  return ReadExecutable(inProcess.pid);
}

bool LinuxProcessControl::Terminate(ProcessIdentity inProcess) { return SendSignal(inProcess, SIGTERM); }

bool LinuxProcessControl::Kill(ProcessIdentity inProcess) { return SendSignal(inProcess, SIGKILL); }

LaunchResult LinuxProcessControl::Launch(const DesktopEntry& inEntry, const std::vector<std::string>& inFilesOrUrls) {
  return LaunchDesktopEntry(inEntry, inFilesOrUrls, mStartupNotifier.get());
}

}  // namespace qvdesktop::x11
