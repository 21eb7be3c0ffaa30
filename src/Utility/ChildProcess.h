// One child process, started from an argument vector (never through a shell), with its
// standard output and standard error on pipes read on the main loop and its end watched on the
// main loop. The child inherits no descriptor of ours but its three standard ones, and leads a
// process group of its own, which termination ends as a whole.
#pragma once

#include <sys/types.h>

#include <QByteArray>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class ChildProcess {
 public:
  struct Options {
    std::string workingDirectory = "/";
    bool inheritStandardInput = false;  // else the child reads an empty input
    std::string standardInputFile;      // when set, the child reads this file instead
  };
  // Each chunk as it arrives, one per wake-up of the main loop; an empty chunk says the stream
  // has ended (once).
  using ChunkHandler = std::function<void(const QByteArray& inChunk)>;
  // The exit code, or the number of the signal that ended it.
  using ExitHandler = std::function<void(int inStatus)>;

  ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  // A child still running is terminated as by Terminate. One that has ended leaves the rest of
  // its group alone: what it started in the background goes on.
  ~ChildProcess();

  void SetOutputHandler(ChunkHandler inHandler) { mOutputHandler = std::move(inHandler); }
  void SetErrorHandler(ChunkHandler inHandler) { mErrorHandler = std::move(inHandler); }
  void SetExitHandler(ExitHandler inHandler) { mExitHandler = std::move(inHandler); }

  // False with the reason when the program could not be started (then no handler is called).
  // The handlers may destroy this object.
  bool Start(const std::string& inProgram, const std::vector<std::string>& inArguments, const Options& inOptions,
             std::string& outError);
  bool IsRunning() const;
  pid_t Pid() const { return mPid; }
  // SIGTERM to the child's whole group, then SIGKILL to what is left after a short grace; also
  // once the child itself has ended, for what it left holding its pipes.
  void Terminate();

  struct Streams;

 private:
  ChunkHandler mOutputHandler;
  ChunkHandler mErrorHandler;
  ExitHandler mExitHandler;
  pid_t mPid = 0;
  std::shared_ptr<Streams> mStreams;
};
