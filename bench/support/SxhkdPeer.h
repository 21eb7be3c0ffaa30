// sxhkd (its Debian package) as a benchmark peer with one binding, run as a black box: its
// configuration is written into a folder of the benchmark's, its command runs through /bin/sh,
// and it is stopped when the peer goes.
#pragma once

#include <sys/types.h>

#include <string>

namespace qvbench {

class SxhkdPeer {
 public:
  SxhkdPeer() = default;
  ~SxhkdPeer();
  SxhkdPeer(const SxhkdPeer&) = delete;
  SxhkdPeer& operator=(const SxhkdPeer&) = delete;

  static bool Installed();
  // Binds the keys (sxhkd's form, "ctrl + alt + l") to the command line and starts sxhkd; false
  // when it is not installed or could not be started. Its grabs take a moment after that.
  bool Start(const std::string& inFolder, const std::string& inKeys, const std::string& inCommandLine);
  bool IsRunning() const;

 private:
  pid_t mPid = 0;
};

}  // namespace qvbench
