// The processes of the simulated desktop: started by tests or by launching an entry, ending
// when terminated or killed (a moment later, taking their windows with them), or when their last
// window was closed.
#pragma once

#include <map>

#include "desktop/Desktop.h"
#include "desktop/sim/SimContext.h"
#include "desktop/sim/SimWindowSystem.h"

namespace qvdesktop::sim {

struct SimProcessOptions {
  std::string executable = "/usr/bin/sim-program";
  bool ignoresTerminate = false;    // a program that goes on after SIGTERM
  bool quitsWithLastWindow = true;  // like most programs (and the test client)
};

class SimProcessTable : public ProcessControl {
 public:
  SimProcessTable(SimContext& inContext, SimWindowSystem& inWindows);

  ProcessIdentity Self() override { return mContext.Self(); }
  std::optional<ProcessIdentity> Identify(int inPid) override;
  bool IsAlive(ProcessIdentity inProcess) override;
  std::string Executable(ProcessIdentity inProcess) override;
  bool Terminate(ProcessIdentity inProcess) override;
  bool Kill(ProcessIdentity inProcess) override;
  LaunchResult Launch(const DesktopEntry& inEntry, const std::vector<std::string>& inFilesOrUrls) override;

  // For tests and the rest of the simulated desktop.
  ProcessIdentity Start(const SimProcessOptions& inOptions);
  // The process ends by itself.
  void Exit(ProcessIdentity inProcess);
  // Runs for each launched process, after it is started: a test opens its windows here.
  using LaunchHandler = std::function<void(const DesktopEntry&, const std::vector<std::string>& inCommand, ProcessIdentity)>;
  void SetLaunchHandler(LaunchHandler inHandler) { mLaunchHandler = std::move(inHandler); }
  void SetExitHandler(std::function<void(ProcessIdentity)> inHandler) { mExitHandler = std::move(inHandler); }
  // The program for an Exec program name, as the simulated PATH finds it.
  static std::string ResolveProgram(const std::string& inProgram);

 private:
  struct SimProcess {
    SimProcessOptions options;
    bool alive = true;
  };
  void End(ProcessIdentity inProcess);
  void WindowClosed(ProcessIdentity inProcess);

  SimContext& mContext;
  SimWindowSystem& mWindows;
  std::map<ProcessIdentity, SimProcess> mProcesses;
  int mLastPid = 4000;
  LaunchHandler mLaunchHandler;
  std::function<void(ProcessIdentity)> mExitHandler;
};

}  // namespace qvdesktop::sim
