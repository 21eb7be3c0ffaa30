#include "Utility/ChildProcessGroup.h"

#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QObject>
#include <QSocketNotifier>
#include <cstring>

namespace {

bool WaitForExit(int inPidfd, int inOptions, siginfo_t& outInfo) {
  std::memset(&outInfo, 0, sizeof outInfo);
  return waitid(static_cast<idtype_t>(P_PIDFD), static_cast<id_t>(inPidfd), &outInfo, WEXITED | WNOHANG | inOptions) == 0 &&
         outInfo.si_pid != 0;
}

// Reaps a leader that had not ended when its group went, whenever it ends.
void ReapLater(int inPidfd) {
  auto* notifier = new QSocketNotifier(inPidfd, QSocketNotifier::Read);
  QObject::connect(notifier, &QSocketNotifier::activated, [notifier, inPidfd] {
    siginfo_t info;
    const bool failed = waitid(static_cast<idtype_t>(P_PIDFD), static_cast<id_t>(inPidfd), &info, WEXITED | WNOHANG) != 0;
    if (failed || info.si_pid != 0) {
      notifier->setEnabled(false);
      notifier->deleteLater();
      close(inPidfd);
    }
  });
}

}  // namespace

std::shared_ptr<ChildProcessGroup> ChildProcessGroup::Create(pid_t inLeader, int inPidfd) {
  return std::shared_ptr<ChildProcessGroup>(new ChildProcessGroup(inLeader, inPidfd));
}

ChildProcessGroup::ChildProcessGroup(pid_t inLeader, int inPidfd)
    : mLeader(inLeader), mPidfd(inPidfd), mKillTimer([this] { Kill(); }) {}

ChildProcessGroup::~ChildProcessGroup() {
  siginfo_t info;
  if (WaitForExit(mPidfd, 0, info))
    close(mPidfd);
  else
    ReapLater(mPidfd);
}

bool ChildProcessGroup::PollExit(int& outStatus) {
  siginfo_t info;
  if (!mExited && WaitForExit(mPidfd, WNOWAIT, info)) {
    mExited = true;
    mStatus = info.si_status;  // the exit code, or the signal for CLD_KILLED
  }
  outStatus = mStatus;
  return mExited;
}

void ChildProcessGroup::Terminate() {
  if (mTerminating) return;
  mTerminating = true;
  Signal(SIGTERM);
  mSelf = shared_from_this();
  mKillTimer.Schedule(kTerminateGrace, 0);
}

// The leader directly too: it may have left its group.
void ChildProcessGroup::Signal(int inSignal) {
  kill(-mLeader, inSignal);
  syscall(SYS_pidfd_send_signal, mPidfd, inSignal, nullptr, 0);
}

void ChildProcessGroup::Kill() {
  Signal(SIGKILL);
  // Last: it may hold the only reference to this object.
  std::shared_ptr<ChildProcessGroup> self = std::move(mSelf);
}
