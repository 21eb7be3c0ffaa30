// The process group a child starts in, led by the child itself. Terminating signals the whole
// group, so that what the child started (a pipeline, a background job, a grandchild holding its
// pipes) ends with it: SIGTERM first, then SIGKILL to whatever is left after a short grace.
//
// The leader is reaped only once nothing will signal the group any more: while it is unreaped
// its pid, which is the group's number, cannot go to another process or group.
#pragma once

#include <sys/types.h>

#include <memory>

#include "CoreFoundation/RunLoop.h"

class ChildProcessGroup : public std::enable_shared_from_this<ChildProcessGroup> {
 public:
  static constexpr double kTerminateGrace = 1.0;

  // Takes over the leader's pidfd.
  static std::shared_ptr<ChildProcessGroup> Create(pid_t inLeader, int inPidfd);
  ChildProcessGroup(const ChildProcessGroup&) = delete;
  ChildProcessGroup& operator=(const ChildProcessGroup&) = delete;
  // Reaps the leader at once when it has ended, else whenever it ends.
  ~ChildProcessGroup();

  // Readable once the leader has ended.
  int Pidfd() const { return mPidfd; }
  // True once the leader has ended, with its exit code or the number of the signal that ended
  // it; the leader stays unreaped.
  bool PollExit(int& outStatus);
  bool HasExited() const { return mExited; }
  // SIGTERM to the group and its leader now, SIGKILL after the grace. The group keeps itself
  // until then, whoever lets go of it meanwhile.
  void Terminate();

 private:
  ChildProcessGroup(pid_t inLeader, int inPidfd);
  void Signal(int inSignal);
  void Kill();

  pid_t mLeader;
  int mPidfd;
  bool mExited = false;
  int mStatus = 0;
  bool mTerminating = false;
  qvcf::RunLoopTimer mKillTimer;
  std::shared_ptr<ChildProcessGroup> mSelf;  // from Terminate until the SIGKILL
};
