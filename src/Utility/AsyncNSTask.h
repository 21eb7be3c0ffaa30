// Runs a command once without blocking the main loop, collects what it writes, and reports the
// collected bytes exactly once, after the process has ended and its output has been read to its
// end (in whichever order those come). The error output is read to its end too, but for a short
// moment only after that: something the command left running in the background may hold it open.
// A command that cannot be started is reported once too, at once, with empty output and the
// reason as its error output.
//
// Bounds: each of the two collections keeps at most kOutputLimit bytes (the rest is read and
// dropped), and a run that has not ended within its time-out is terminated, with its process
// group, and reported with what it wrote so far. Either is said in the result, on a line of its
// own where the error output goes.
//
// The task keeps itself alive while it runs: a caller may drop its reference after launching.
#pragma once

#include <cstdarg>
#include <memory>
#include <string>

#include "CoreFoundation/CFBase.h"
#include "CoreFoundation/RunLoop.h"
#include "Utility/ChildProcess.h"

class AsyncNSTask;

// The delegate's side: asyncNSTask:finishedWithData:error:.
class AsyncNSTaskProtocol {
 public:
  virtual ~AsyncNSTaskProtocol() = default;
  virtual void AsyncNSTaskFinishedWithData(AsyncNSTask* inTask, CFDataRef inData, CFDataRef inError) = 0;
};

class AsyncNSTaskInterface {
 public:
  virtual ~AsyncNSTaskInterface() = default;
  virtual void FinishedWithData(AsyncNSTask* inTask, CFDataRef inData, CFDataRef inError) = 0;
};

class AsyncNSTask : public std::enable_shared_from_this<AsyncNSTask> {
 public:
  static constexpr CFIndex kOutputLimit = 8 * 1024 * 1024;
  static constexpr double kDefaultTimeout = 60.0;
  // How long the error output is still read once the process has ended and closed its output.
  static constexpr double kErrorOutputGrace = 0.2;

  // Neither is retained; each is told once, the delegate first.
  static std::shared_ptr<AsyncNSTask> InitWithDelegate(AsyncNSTaskProtocol* inDelegate, AsyncNSTaskInterface* inReceiver);
  static std::shared_ptr<AsyncNSTask> InitWithDelegate(AsyncNSTaskProtocol* inDelegate);
  static std::shared_ptr<AsyncNSTask> InitWithReceiver(AsyncNSTaskInterface* inReceiver);
  AsyncNSTask(const AsyncNSTask&) = delete;
  AsyncNSTask& operator=(const AsyncNSTask&) = delete;
  ~AsyncNSTask();

  // The command is a program's path, run with the arguments as they are, in "/". It starts
  // once the caller's current work is done (after 0.0001 seconds).
  void LaunchWithCommand(CFStringRef inCommand, CFArrayRef inArguments);
  // The arguments are strings, ended by NULL.
  void LaunchWithCommandAndArguments(CFStringRef inCommand, ...);
  // Stops everything without a report: a pending launch, the process with its group and the
  // collecting.
  void Terminate();

  void SetDelegate(AsyncNSTaskProtocol* inDelegate) { i_delegate = inDelegate; }
  void SetReceiver(AsyncNSTaskInterface* inReceiver) { i_receiver = inReceiver; }
  // Each chunk of error output also goes to the system log as ">text".
  void SetLogStdErr(bool inLog) { i_logStdErr = inLog; }
  // Error output is collected with the output instead of on its own.
  void SetMergeStdErr(bool inMerge) { i_mergeStdErr = inMerge; }
  // Seconds from the start of the process; set before the launch.
  void SetTimeout(double inSeconds) { i_timeout = inSeconds; }
  // The command reads this file as its standard input; set before the launch.
  void SetStandardInputFile(const std::string& inPath) { i_inputFile = inPath; }
  // Once reported: whether the command ran to its end with exit code 0 (not stopped, not
  // timed out, not failed to start).
  bool Succeeded() const { return i_gotTerminate && !i_timedOut && i_exitStatus == 0; }
  bool LogStdErr() const { return i_logStdErr; }
  bool MergeStdErr() const { return i_mergeStdErr; }
  double Timeout() const { return i_timeout; }

 private:
  AsyncNSTask(AsyncNSTaskProtocol* inDelegate, AsyncNSTaskInterface* inReceiver);
  void Launch();
  void ReadPipe(const QByteArray& inChunk);
  void LogPipe(const QByteArray& inChunk);
  void Terminated(int inStatus);
  void FinishIfDone();
  void TimedOut();
  void Collect(CFMutableDataRef ioData, bool& ioCut, const QByteArray& inChunk);
  void Finished();

  AsyncNSTaskProtocol* i_delegate;
  AsyncNSTaskInterface* i_receiver;
  CFStringRef i_command;
  CFArrayRef i_arguments;
  std::unique_ptr<ChildProcess> i_task;
  CFMutableDataRef i_data;
  CFMutableDataRef i_error;
  bool i_gotEOF;
  bool i_gotErrorEOF;
  bool i_gotTerminate;
  bool i_logStdErr;
  bool i_mergeStdErr;
  bool i_dataCut;
  bool i_errorCut;
  bool i_timedOut;
  double i_timeout;
  std::string i_inputFile;
  int i_exitStatus = -1;
  qvcf::RunLoopTimer i_launchTimer;
  qvcf::RunLoopTimer i_timeoutTimer;
  qvcf::RunLoopTimer i_errorGraceTimer;
  std::shared_ptr<AsyncNSTask> i_self;  // while launched and not yet finished
};
