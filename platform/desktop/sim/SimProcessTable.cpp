#include "desktop/sim/SimProcessTable.h"

#include "desktop/ExecLine.h"

namespace qvdesktop::sim {

SimProcessTable::SimProcessTable(SimContext& inContext, SimWindowSystem& inWindows)
    : mContext(inContext), mWindows(inWindows) {
  mWindows.SetClosedHandler([this](WindowId, ProcessIdentity process) { WindowClosed(process); });
}

std::string SimProcessTable::ResolveProgram(const std::string& inProgram) {
  if (inProgram.empty() || inProgram.front() == '/') return inProgram;
  return "/usr/bin/" + inProgram;
}

ProcessIdentity SimProcessTable::Start(const SimProcessOptions& inOptions) {
  ++mLastPid;
  // Start times grow with the pid; a reused pid would carry a later one.
  ProcessIdentity identity{mLastPid, static_cast<uint64_t>(mLastPid) * 10};
  mProcesses[identity] = {inOptions, true};
  return identity;
}

std::optional<ProcessIdentity> SimProcessTable::Identify(int inPid) {
  for (const auto& [identity, process] : mProcesses)
    if (identity.pid == inPid && process.alive) return identity;
  if (inPid == mContext.Self().pid) return mContext.Self();
  return std::nullopt;
}

bool SimProcessTable::IsAlive(ProcessIdentity inProcess) {
  if (inProcess == mContext.Self()) return true;
  auto found = mProcesses.find(inProcess);
  return found != mProcesses.end() && found->second.alive;
}

std::string SimProcessTable::Executable(ProcessIdentity inProcess) {
  auto found = mProcesses.find(inProcess);
  return found != mProcesses.end() && found->second.alive ? found->second.options.executable : std::string();
}

void SimProcessTable::End(ProcessIdentity inProcess) {
  auto found = mProcesses.find(inProcess);
  if (found == mProcesses.end() || !found->second.alive) return;
  found->second.alive = false;
  mWindows.RemoveWindowsOf(inProcess);
  if (mExitHandler) mExitHandler(inProcess);
}

void SimProcessTable::Exit(ProcessIdentity inProcess) {
  mContext.Later([this, inProcess] { End(inProcess); });
}

void SimProcessTable::WindowClosed(ProcessIdentity inProcess) {
  auto found = mProcesses.find(inProcess);
  if (found == mProcesses.end() || !found->second.options.quitsWithLastWindow) return;
  for (const WindowInfo& window : mWindows.Windows())
    if (window.process == inProcess) return;
  Exit(inProcess);
}

bool SimProcessTable::Terminate(ProcessIdentity inProcess) {
  if (!IsAlive(inProcess)) return false;
  SimLogEntry entry(SimLogEntry::Kind::Terminate);
  entry.process = inProcess;
  mContext.Record(entry);
  mContext.Later([this, inProcess] {
    auto found = mProcesses.find(inProcess);
    if (found != mProcesses.end() && !found->second.options.ignoresTerminate) End(inProcess);
  });
  return true;
}

bool SimProcessTable::Kill(ProcessIdentity inProcess) {
  if (!IsAlive(inProcess)) return false;
  SimLogEntry entry(SimLogEntry::Kind::Kill);
  entry.process = inProcess;
  mContext.Record(entry);
  mContext.Later([this, inProcess] { End(inProcess); });
  return true;
}

LaunchResult SimProcessTable::Launch(const DesktopEntry& inEntry, const std::vector<std::string>& inFilesOrUrls) {
  return LaunchExecLine(inEntry, inFilesOrUrls, [&](const std::vector<std::string>& inCommand, std::string&) {
    SimProcessOptions options;
    options.executable = ResolveProgram(inCommand.front());
    ProcessIdentity process = Start(options);
    SimLogEntry entry(SimLogEntry::Kind::Launch);
    entry.process = process;
    entry.text = inEntry.id + ":";
    for (const std::string& argument : inCommand) entry.text += " " + argument;
    mContext.Record(entry);
    if (mLaunchHandler) mLaunchHandler(inEntry, inCommand, process);
    return std::optional<ProcessIdentity>(process);
  });
}

}  // namespace qvdesktop::sim
