#include "Utility/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sched.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QObject>
#include <QSocketNotifier>
#include <cerrno>
#include <cstring>

#include "Utility/ChildProcessGroup.h"

extern char** environ;

namespace {

// A child's stream is read this much per wake-up of the main loop, so that one that writes
// without pause never holds up timers and events.
constexpr size_t kReadPerWakeUp = 65536;

void CloseIfOpen(int& ioFd) {
  if (ioFd >= 0) close(ioFd);
  ioFd = -1;
}

}  // namespace

// The pipes and the process group, with their notifiers. Shared with the notifiers' calls,
// which may outlive the ChildProcess that a handler deleted.
struct ChildProcess::Streams {
  ChildProcess* owner = nullptr;  // cleared when the owner goes
  int output = -1;
  int error = -1;
  std::shared_ptr<ChildProcessGroup> group;
  std::unique_ptr<QSocketNotifier> outputNotifier;
  std::unique_ptr<QSocketNotifier> errorNotifier;
  std::unique_ptr<QSocketNotifier> exitNotifier;

  // Notifiers are never deleted from inside their own signal.
  static void Retire(std::unique_ptr<QSocketNotifier>& ioNotifier) {
    if (!ioNotifier) return;
    ioNotifier->setEnabled(false);
    ioNotifier.release()->deleteLater();
  }

  // One read; the notifier calls again while more is waiting.
  void ReadAvailable(int& ioFd, std::unique_ptr<QSocketNotifier>& ioNotifier, ChunkHandler ChildProcess::*inHandler) {
    char buffer[kReadPerWakeUp];
    ssize_t n;
    do {
      n = read(ioFd, buffer, sizeof buffer);
    } while (n < 0 && errno == EINTR);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    const bool ended = n <= 0;
    if (ended) {
      Retire(ioNotifier);
      CloseIfOpen(ioFd);
    }
    ChunkHandler handler = owner ? owner->*inHandler : ChunkHandler();
    if (handler) handler(ended ? QByteArray() : QByteArray(buffer, static_cast<int>(n)));
  }

  void ReadExit() {
    int status = 0;
    if (!group || !group->PollExit(status)) return;  // not yet
    Retire(exitNotifier);
    ExitHandler handler = owner ? owner->mExitHandler : ExitHandler();
    if (handler) handler(status);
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
  int status = 0;
  if (!mStreams->group->PollExit(status)) mStreams->group->Terminate();
  mStreams->group.reset();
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
  if (!inOptions.standardInputFile.empty())
    posix_spawn_file_actions_addopen(&actions, 0, inOptions.standardInputFile.c_str(), O_RDONLY | O_NOFOLLOW, 0);
  else if (!inOptions.inheritStandardInput)
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, outputPipe[1], 1);
  posix_spawn_file_actions_adddup2(&actions, errorPipe[1], 2);
  // Whatever descriptors other parts of the program hold (without close-on-exec, or opened
  // meanwhile elsewhere) stay out of the child.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  posix_spawn_file_actions_addchdir_np(&actions, inOptions.workingDirectory.c_str());
  // A group of its own, which termination signals as a whole.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(inProgram.c_str()));
  for (const std::string& argument : inArguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  pid_t pid = 0;
  // posix_spawn reports a program that cannot be run (missing, not executable, a bad working
  // folder) as its result, before anything of the child runs.
  const int spawned = posix_spawn(&pid, inProgram.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(outputPipe[1]);
  close(errorPipe[1]);
  if (spawned != 0) {
    close(outputPipe[0]);
    close(errorPipe[0]);
    outError = "cannot run " + inProgram + ": " + std::strerror(spawned);
    return false;
  }
  // The new process was started on this thread's processor, and the kernel wakes this thread
  // there again once the child has replaced its image: the processor is given up once, so that
  // the command starts before this thread does its bookkeeping, not after.
  sched_yield();

  // Its end is watched, and its group signalled, through the pidfd alone.
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (pidfd < 0) {
    outError = std::string("cannot watch ") + inProgram + ": " + std::strerror(errno);
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(outputPipe[0]);
    close(errorPipe[0]);
    return false;
  }

  mPid = pid;
  auto streams = std::make_shared<Streams>();
  streams->owner = this;
  streams->output = outputPipe[0];
  streams->error = errorPipe[0];
  fcntl(streams->output, F_SETFL, O_NONBLOCK);
  fcntl(streams->error, F_SETFL, O_NONBLOCK);
  streams->group = ChildProcessGroup::Create(pid, pidfd);
  mStreams = streams;

  std::weak_ptr<Streams> weak = streams;
  streams->outputNotifier = std::make_unique<QSocketNotifier>(streams->output, QSocketNotifier::Read);
  QObject::connect(streams->outputNotifier.get(), &QSocketNotifier::activated, [weak] {
    if (auto s = weak.lock()) s->ReadAvailable(s->output, s->outputNotifier, &ChildProcess::mOutputHandler);
  });
  streams->errorNotifier = std::make_unique<QSocketNotifier>(streams->error, QSocketNotifier::Read);
  QObject::connect(streams->errorNotifier.get(), &QSocketNotifier::activated, [weak] {
    if (auto s = weak.lock()) s->ReadAvailable(s->error, s->errorNotifier, &ChildProcess::mErrorHandler);
  });
  streams->exitNotifier = std::make_unique<QSocketNotifier>(streams->group->Pidfd(), QSocketNotifier::Read);
  QObject::connect(streams->exitNotifier.get(), &QSocketNotifier::activated, [weak] {
    if (auto s = weak.lock()) s->ReadExit();
  });
  return true;
}

bool ChildProcess::IsRunning() const { return mStreams && !mStreams->group->HasExited(); }

void ChildProcess::Terminate() {
  if (mStreams) mStreams->group->Terminate();
}
