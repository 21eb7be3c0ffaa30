// One child process, started from an argument vector (never through a shell), with its
// standard output and standard error on pipes read on the main loop and its end watched on the
// main loop. The child inherits no descriptor of ours but its three standard ones.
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
  };
  // Each chunk as it arrives; an empty chunk says the stream has ended (once).
  using ChunkHandler = std::function<void(const QByteArray& inChunk)>;
  // The exit code, or the number of the signal that ended it.
  using ExitHandler = std::function<void(int inStatus)>;

  ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  // A child still running gets SIGTERM; it is reaped whenever it ends.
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
  // SIGTERM, to this very child only.
  void Terminate();

  struct Streams;

 private:
  ChunkHandler mOutputHandler;
  ChunkHandler mErrorHandler;
  ExitHandler mExitHandler;
  pid_t mPid = 0;
  std::shared_ptr<Streams> mStreams;
};
