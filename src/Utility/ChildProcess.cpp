#include "Utility/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QObject>
#include <QSocketNotifier>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace {

int OpenPidfd(pid_t inPid) { return static_cast<int>(syscall(SYS_pidfd_open, inPid, 0)); }

void CloseIfOpen(int& ioFd) {
  if (ioFd >= 0) close(ioFd);
  ioFd = -1;
}

// Reaps children whose owner went before they ended, whenever they end.
void ReapLater(int inPidfd) {
  auto* notifier = new QSocketNotifier(inPidfd, QSocketNotifier::Read);
  QObject::connect(notifier, &QSocketNotifier::activated, [notifier, inPidfd] {
    siginfo_t info;
    std::memset(&info, 0, sizeof info);
    if (waitid(static_cast<idtype_t>(P_PIDFD), static_cast<id_t>(inPidfd), &info, WEXITED | WNOHANG) != 0 ||
        info.si_pid != 0) {
      notifier->setEnabled(false);
      notifier->deleteLater();
      close(inPidfd);
    }
  });
}

}  // namespace

// The pipes and the pidfd, with their notifiers. Shared with the notifiers' calls, which may
// outlive the ChildProcess that a handler deleted.
struct ChildProcess::Streams {
  ChildProcess* owner = nullptr;  // cleared when the owner goes
  int output = -1;
  int error = -1;
  int pidfd = -1;
  bool exited = false;
  std::unique_ptr<QSocketNotifier> outputNotifier;
  std::unique_ptr<QSocketNotifier> errorNotifier;
  std::unique_ptr<QSocketNotifier> exitNotifier;

  // Notifiers are never deleted from inside their own signal.
  static void Retire(std::unique_ptr<QSocketNotifier>& ioNotifier) {
    if (!ioNotifier) return;
    ioNotifier->setEnabled(false);
    ioNotifier.release()->deleteLater();
  }

  void ReadAvailable(int& ioFd, std::unique_ptr<QSocketNotifier>& ioNotifier, ChunkHandler ChildProcess::*inHandler,
                     const std::shared_ptr<Streams>& inSelf) {
    char buffer[65536];
    for (;;) {
      const ssize_t n = read(ioFd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
      const bool ended = n <= 0;
      if (ended) {
        Retire(ioNotifier);
        CloseIfOpen(ioFd);
      }
      ChunkHandler handler = owner ? owner->*inHandler : ChunkHandler();
      if (handler) handler(ended ? QByteArray() : QByteArray(buffer, static_cast<int>(n)));
      if (ended || !inSelf->owner) return;
    }
  }

  void ReadExit() {
    siginfo_t info;
    std::memset(&info, 0, sizeof info);
    if (waitid(static_cast<idtype_t>(P_PIDFD), static_cast<id_t>(pidfd), &info, WEXITED | WNOHANG) != 0) return;
    if (info.si_pid == 0) return;  // not yet
    exited = true;
    Retire(exitNotifier);
    CloseIfOpen(pidfd);
    ExitHandler handler = owner ? owner->mExitHandler : ExitHandler();
    if (handler) handler(info.si_status);  // the exit code, or the signal for CLD_KILLED

  }
};

ChildProcess::ChildProcess() = default;

ChildProcess::~ChildProcess() {
  if (!mStreams) return;
  mStreams->owner = nullptr;
  Streams::Retire(mStreams->outputNotifier);
  Streams::Retire(mStreams->errorNotifier);
  Streams::Retire(mStreams->exitNotifier);
  CloseIfOpen(mStreams->output);
  CloseIfOpen(mStreams->error);
  if (mStreams->pidfd >= 0 && !mStreams->exited) {
    syscall(SYS_pidfd_send_signal, mStreams->pidfd, SIGTERM, nullptr, 0);
    ReapLater(mStreams->pidfd);
    mStreams->pidfd = -1;
  }
  CloseIfOpen(mStreams->pidfd);
}

bool ChildProcess::Start(const std::string& inProgram, const std::vector<std::string>& inArguments,
                         const Options& inOptions, std::string& outError) {
  int outputPipe[2] = {-1, -1};
  int errorPipe[2] = {-1, -1};
  if (pipe2(outputPipe, O_CLOEXEC) != 0 || pipe2(errorPipe, O_CLOEXEC) != 0) {
    outError = std::string("cannot make pipes: ") + std::strerror(errno);
    for (int fd : {outputPipe[0], outputPipe[1], errorPipe[0], errorPipe[1]})
      if (fd >= 0) close(fd);
    return false;
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!inOptions.inheritStandardInput) posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, outputPipe[1], 1);
  posix_spawn_file_actions_adddup2(&actions, errorPipe[1], 2);
  // Whatever descriptors other parts of the program hold (without close-on-exec, or opened
  // meanwhile elsewhere) stay out of the child.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  posix_spawn_file_actions_addchdir_np(&actions, inOptions.workingDirectory.c_str());

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(inProgram.c_str()));
  for (const std::string& argument : inArguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  pid_t pid = 0;
  // posix_spawn reports a program that cannot be run (missing, not executable, a bad working
  // folder) as its result, before anything of the child runs.
  const int spawned = posix_spawn(&pid, inProgram.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(outputPipe[1]);
  close(errorPipe[1]);
  if (spawned != 0) {
    close(outputPipe[0]);
    close(errorPipe[0]);
    outError = "cannot run " + inProgram + ": " + std::strerror(spawned);
    return false;
  }

  mPid = pid;
  auto streams = std::make_shared<Streams>();
  streams->owner = this;
  streams->output = outputPipe[0];
  streams->error = errorPipe[0];
  fcntl(streams->output, F_SETFL, O_NONBLOCK);
  fcntl(streams->error, F_SETFL, O_NONBLOCK);
  streams->pidfd = OpenPidfd(pid);
  mStreams = streams;

  std::weak_ptr<Streams> weak = streams;
  streams->outputNotifier = std::make_unique<QSocketNotifier>(streams->output, QSocketNotifier::Read);
  QObject::connect(streams->outputNotifier.get(), &QSocketNotifier::activated, [weak] {
    if (auto s = weak.lock()) s->ReadAvailable(s->output, s->outputNotifier, &ChildProcess::mOutputHandler, s);
  });
  streams->errorNotifier = std::make_unique<QSocketNotifier>(streams->error, QSocketNotifier::Read);
  QObject::connect(streams->errorNotifier.get(), &QSocketNotifier::activated, [weak] {
    if (auto s = weak.lock()) s->ReadAvailable(s->error, s->errorNotifier, &ChildProcess::mErrorHandler, s);
  });
  if (streams->pidfd >= 0) {
    streams->exitNotifier = std::make_unique<QSocketNotifier>(streams->pidfd, QSocketNotifier::Read);
    QObject::connect(streams->exitNotifier.get(), &QSocketNotifier::activated, [weak] {
      if (auto s = weak.lock()) s->ReadExit();
    });
  }
  return true;
}

bool ChildProcess::IsRunning() const { return mStreams && mStreams->pidfd >= 0 && !mStreams->exited; }

void ChildProcess::Terminate() {
  if (IsRunning()) syscall(SYS_pidfd_send_signal, mStreams->pidfd, SIGTERM, nullptr, 0);
}
