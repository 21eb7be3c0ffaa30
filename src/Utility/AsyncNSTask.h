// Runs a command once without blocking the main loop, collects what it writes, and reports the
// collected bytes exactly once, after the process has ended and both of its output streams have
// been read to their ends (in whatever order those come). A command that cannot be started is
// reported once too, at once, with empty output and the reason as its error output.
//
// The task keeps itself alive while it runs: a caller may drop its reference after launching.
#pragma once

#include <cstdarg>
#include <memory>

#include "CFBase.h"
#include "RunLoop.h"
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
  // Stops everything without a report: a pending launch, the process and the collecting.
  void Terminate();

  void SetDelegate(AsyncNSTaskProtocol* inDelegate) { i_delegate = inDelegate; }
  void SetReceiver(AsyncNSTaskInterface* inReceiver) { i_receiver = inReceiver; }
  // Each chunk of error output also goes to the system log as ">text".
  void SetLogStdErr(bool inLog) { i_logStdErr = inLog; }
  // Error output is collected with the output instead of on its own.
  void SetMergeStdErr(bool inMerge) { i_mergeStdErr = inMerge; }
  bool LogStdErr() const { return i_logStdErr; }
  bool MergeStdErr() const { return i_mergeStdErr; }

 private:
  AsyncNSTask(AsyncNSTaskProtocol* inDelegate, AsyncNSTaskInterface* inReceiver);
  void Launch();
  void ReadPipe(const QByteArray& inChunk);
  void LogPipe(const QByteArray& inChunk);
  void Terminated(int inStatus);
  void FinishIfDone();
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
  qvcf::RunLoopTimer i_launchTimer;
  std::shared_ptr<AsyncNSTask> i_self;  // while launched and not yet finished
};
