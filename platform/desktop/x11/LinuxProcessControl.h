// Processes of this machine, through /proc and pidfds.
#pragma once

#include "desktop/Desktop.h"

namespace qvdesktop::x11 {

class LinuxProcessControl : public ProcessControl {
 public:
  ProcessIdentity Self() override;
  std::optional<ProcessIdentity> Identify(int inPid) override;
  bool IsAlive(ProcessIdentity inProcess) override;
  std::string Executable(ProcessIdentity inProcess) override;
  bool Terminate(ProcessIdentity inProcess) override;
  bool Kill(ProcessIdentity inProcess) override;
  LaunchResult Launch(const DesktopEntry& inEntry, const std::vector<std::string>& inFilesOrUrls) override;
};

}  // namespace qvdesktop::x11
