#include "support/SxhkdPeer.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "support/BenchProcesses.h"

namespace qvbench {

namespace {

constexpr const char* kSxhkd = "/usr/bin/sxhkd";

}  // namespace

SxhkdPeer::~SxhkdPeer() { Stop(mPid); }

bool SxhkdPeer::Installed() { return access(kSxhkd, X_OK) == 0; }

bool SxhkdPeer::Start(const std::string& inFolder, const std::string& inKeys, const std::string& inCommandLine) {
  if (!Installed()) return false;
  const std::string config = inFolder + "/sxhkdrc";
  if (!(std::ofstream(config) << inKeys << "\n\t" << inCommandLine << "\n")) return false;
  // Its commands go through the shell both programs use, whatever the user's shell is.
  setenv("SXHKD_SHELL", "/bin/sh", 1);
  mPid = Spawn({kSxhkd, "-c", config});
  return mPid > 0;
}

bool SxhkdPeer::IsRunning() const { return mPid > 0 && qvbench::IsRunning(mPid); }

}  // namespace qvbench
