// Keeps a helper program running: starts it at once, and starts it again 5 seconds after every
// exit, until Terminate (or destruction) stops it and cancels a pending restart. Each exit and
// the stop end the program's whole process group. A program that cannot be started counts as
// one that exited at once.
//
// What the helper writes goes to the log under the debug category "WebServer" only, a line at a
// time, each cut at a bounded length; lines that look like HTTP request lines or headers, which
// carry paths, cookies and credentials, never do.
#pragma once

#include <memory>

#include "CoreFoundation/CFBase.h"
#include "CoreFoundation/RunLoop.h"
#include "Utility/ChildProcess.h"
#include "Utility/OutputLineSplitter.h"

class KeepNSTaskRunning {
 public:
  static constexpr double kRelaunchDelay = 5.0;

  // The command is a program's path, run in "/" with the arguments as they are and with this
  // program's own standard input.
  KeepNSTaskRunning(CFStringRef inCommand, CFArrayRef inArguments);
  // The arguments are strings, ended by NULL; the caller deletes the result.
  static KeepNSTaskRunning* NewWithCommandAndArguments(CFStringRef inCommand, ...);
  KeepNSTaskRunning(const KeepNSTaskRunning&) = delete;
  KeepNSTaskRunning& operator=(const KeepNSTaskRunning&) = delete;
  ~KeepNSTaskRunning();

  void Terminate();
  // The running process, 0 between runs.
  pid_t Pid() const { return i_task ? i_task->Pid() : 0; }

 private:
  void Launch();
  void ReadPipe(OutputLineSplitter& ioLines, const QByteArray& inChunk);
  static void LogLine(const QByteArray& inLine, bool inCut);
  void Terminated(int inStatus);
  void KillTask();

  CFStringRef i_command;
  CFArrayRef i_arguments;
  std::unique_ptr<ChildProcess> i_task;
  qvcf::RunLoopTimer i_relaunchTimer;
  // One for each stream, so that their lines never mix; made again for every run.
  std::unique_ptr<OutputLineSplitter> i_outputLines;
  std::unique_ptr<OutputLineSplitter> i_errorLines;
};
