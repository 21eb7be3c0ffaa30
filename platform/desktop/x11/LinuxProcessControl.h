// Processes of this machine, through /proc and pidfds.
#pragma once

#include <memory>

#include "desktop/Desktop.h"

namespace qvdesktop::x11 {

class StartupNotifier;
class X11Connection;

class LinuxProcessControl : public ProcessControl {
 public:
  LinuxProcessControl();
  ~LinuxProcessControl() override;
  // From then on every launch carries a startup id announced on that display, which must
  // outlive this object.
  void EnableStartupNotification(X11Connection& inConnection);

  ProcessIdentity Self() override;
  std::optional<ProcessIdentity> Identify(int inPid) override;
  bool IsAlive(ProcessIdentity inProcess) override;
  std::string Executable(ProcessIdentity inProcess) override;
  bool Terminate(ProcessIdentity inProcess) override;
  bool Kill(ProcessIdentity inProcess) override;
  LaunchResult Launch(const DesktopEntry& inEntry, const std::vector<std::string>& inFilesOrUrls) override;

 private:
  std::unique_ptr<StartupNotifier> mStartupNotifier;
};

}  // namespace qvdesktop::x11
