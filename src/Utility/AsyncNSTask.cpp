#include "Utility/AsyncNSTask.h"

#include <algorithm>
#include <string>
#include <vector>

#include "CoreFoundation/CFArray.h"
#include "CoreFoundation/CFData.h"
#include "CoreFoundation/CFString.h"
#include "CFMethods/CFContainer.h"
#include "Utility/DeepMutableCopy.h"
#include "Utility/TaskConversions.h"
#include "XCAF/XErrorHandler.h"

namespace {

const char* const kCategory = "XTask";
constexpr double kLaunchDelay = 0.0001;

template <class Ref>
void ReleaseAndClear(Ref& ioRef) {
  if (ioRef) CFRelease(ioRef);
  ioRef = NULL;
}

void Append(CFMutableDataRef ioData, const QByteArray& inChunk) {
  CFDataAppendBytes(ioData, reinterpret_cast<const UInt8*>(inChunk.constData()), inChunk.size());
}

// A line of its own, after whatever the command wrote.
void AppendNotice(CFMutableDataRef ioData, const QByteArray& inNotice) {
  const CFIndex length = CFDataGetLength(ioData);
  if (length > 0 && CFDataGetBytePtr(ioData)[length - 1] != '\n') Append(ioData, "\n");
  Append(ioData, inNotice + "\n");
}

}  // namespace

AsyncNSTask::AsyncNSTask(AsyncNSTaskProtocol* inDelegate, AsyncNSTaskInterface* inReceiver)
    : i_delegate(inDelegate),
      i_receiver(inReceiver),
      i_command(NULL),
      i_arguments(NULL),
      i_data(NULL),
      i_error(NULL),
      i_gotEOF(false),
      i_gotErrorEOF(false),
      i_gotTerminate(false),
      i_logStdErr(false),
      i_mergeStdErr(false),
      i_dataCut(false),
      i_errorCut(false),
      i_timedOut(false),
      i_timeout(kDefaultTimeout),
      i_launchTimer([this] { Launch(); }),
      i_timeoutTimer([this] { TimedOut(); }),
      i_errorGraceTimer([this] { Finished(); }) {}

std::shared_ptr<AsyncNSTask> AsyncNSTask::InitWithDelegate(AsyncNSTaskProtocol* inDelegate,
                                                           AsyncNSTaskInterface* inReceiver) {
  return std::shared_ptr<AsyncNSTask>(new AsyncNSTask(inDelegate, inReceiver));
}

std::shared_ptr<AsyncNSTask> AsyncNSTask::InitWithDelegate(AsyncNSTaskProtocol* inDelegate) {
  return InitWithDelegate(inDelegate, NULL);
}

std::shared_ptr<AsyncNSTask> AsyncNSTask::InitWithReceiver(AsyncNSTaskInterface* inReceiver) {
  return InitWithDelegate(NULL, inReceiver);
}

AsyncNSTask::~AsyncNSTask() { Terminate(); }

void AsyncNSTask::LaunchWithCommand(CFStringRef inCommand, CFArrayRef inArguments) {
  if (i_command) CFRelease(i_command);
  if (i_arguments) CFRelease(i_arguments);
  i_command = inCommand ? CFStringCreateCopy(kCFAllocatorDefault, inCommand) : NULL;
  i_arguments = inArguments ? CreateDeepCopy(inArguments) : NULL;
  // The pending launch keeps the task alive, as the task keeps itself while it runs.
  i_self = shared_from_this();
  i_launchTimer.Schedule(kLaunchDelay, 0);
}

void AsyncNSTask::LaunchWithCommandAndArguments(CFStringRef inCommand, ...) {
  va_list arguments;
  va_start(arguments, inCommand);
  CFContainer<CFArrayRef> array(CreateArgumentArray(arguments));
  va_end(arguments);
  LaunchWithCommand(inCommand, array.Get());
}

void AsyncNSTask::Launch() {
  XLog(kCategory, CFSTR("AsyncNSTask launch"));
  i_data = CFDataCreateMutable(kCFAllocatorDefault, 0);
  i_error = CFDataCreateMutable(kCFAllocatorDefault, 0);
  i_gotEOF = i_gotErrorEOF = i_gotTerminate = false;
  i_dataCut = i_errorCut = i_timedOut = false;

  i_task = std::make_unique<ChildProcess>();
  i_task->SetExitHandler([this](int status) { Terminated(status); });
  i_task->SetOutputHandler([this](const QByteArray& chunk) { ReadPipe(chunk); });
  i_task->SetErrorHandler([this](const QByteArray& chunk) { LogPipe(chunk); });
  std::string error;
  ChildProcess::Options options;
  options.standardInputFile = i_inputFile;
  i_exitStatus = -1;
  if (!i_task->Start(UTF8ArgumentOf(i_command), UTF8ArgumentsOf(i_arguments), options, error)) {
    // Told at once, so that the caller does not wait for its time-out.
    XLog(kCategory, CFSTR("AsyncNSTask launch failed: %s"), error.c_str());
    Append(i_error, QByteArray::fromStdString(error));
    i_task.reset();
    Finished();
    return;
  }
  i_timeoutTimer.Schedule(i_timeout, 0);
}

void AsyncNSTask::ReadPipe(const QByteArray& inChunk) {
  if (inChunk.isEmpty()) {
    i_gotEOF = true;
    FinishIfDone();
    return;
  }
  Collect(i_data, i_dataCut, inChunk);
}

void AsyncNSTask::LogPipe(const QByteArray& inChunk) {
  if (inChunk.isEmpty()) {
    i_gotErrorEOF = true;
    FinishIfDone();
    return;
  }
  if (i_mergeStdErr)
    Collect(i_data, i_dataCut, inChunk);
  else
    Collect(i_error, i_errorCut, inChunk);
  if (i_logStdErr) {
    CFCS text(CreateChunkText(inChunk));
    if (text.IsValid()) XLogLineFormat(true, CFSTR(">%@"), text.Get());
  }
}

void AsyncNSTask::Terminated(int inStatus) {
  XLog(kCategory, CFSTR("AsyncNSTask terminated with status %d"), inStatus);
  i_exitStatus = inStatus;
  i_gotTerminate = true;
  FinishIfDone();
}

void AsyncNSTask::FinishIfDone() {
  if (!i_gotEOF || !i_gotTerminate) return;
  if (i_gotErrorEOF)
    Finished();
  else if (!i_errorGraceTimer.IsScheduled())
    i_errorGraceTimer.Schedule(kErrorOutputGrace, 0);
}

void AsyncNSTask::TimedOut() {
  XLog(kCategory, CFSTR("AsyncNSTask timed out after %g seconds"), i_timeout);
  i_timedOut = true;
  // The whole group: what still holds the output may be something the command started.
  i_task->Terminate();
  Finished();
}

// What passes the limit is read and dropped, so that the command still runs to its end.
void AsyncNSTask::Collect(CFMutableDataRef ioData, bool& ioCut, const QByteArray& inChunk) {
  const CFIndex room = kOutputLimit - CFDataGetLength(ioData);
  if (inChunk.size() > room) ioCut = true;
  if (room > 0) Append(ioData, inChunk.first(std::min<CFIndex>(room, inChunk.size())));
}

void AsyncNSTask::Finished() {
  // Whatever the callers do, this object lives until the end of this call.
  std::shared_ptr<AsyncNSTask> keep = i_self;
  // Its process has ended, or was terminated with its group: whatever else the command started
  // in the background goes on.
  i_task.reset();
  i_timeoutTimer.Cancel();
  i_errorGraceTimer.Cancel();
  CFMutableDataRef notices = i_mergeStdErr ? i_data : i_error;
  if (i_dataCut) AppendNotice(notices, QByteArray("[output cut after ") + QByteArray::number(qlonglong(kOutputLimit)) + " bytes]");
  if (i_errorCut) AppendNotice(notices, QByteArray("[error output cut after ") + QByteArray::number(qlonglong(kOutputLimit)) + " bytes]");
  if (i_timedOut) AppendNotice(notices, QByteArray("[stopped: no end after ") + QByteArray::number(i_timeout) + " seconds]");
  if (AsyncNSTaskProtocol* delegate = i_delegate) {
    i_delegate = NULL;
    delegate->AsyncNSTaskFinishedWithData(this, i_data, i_error);
  }
  if (AsyncNSTaskInterface* receiver = i_receiver) {
    i_receiver = NULL;
    receiver->FinishedWithData(this, i_data, i_error);
  }
  Terminate();
}

void AsyncNSTask::Terminate() {
  i_launchTimer.Cancel();
  i_timeoutTimer.Cancel();
  i_errorGraceTimer.Cancel();
  if (i_task) {
    // Not yet reported: what it started may still hold its output, even when it has ended.
    i_task->Terminate();
    i_task.reset();
  }
  ReleaseAndClear(i_data);
  ReleaseAndClear(i_error);
  ReleaseAndClear(i_command);
  ReleaseAndClear(i_arguments);
  // Last: it may hold the only reference to this object.
  std::shared_ptr<AsyncNSTask> self = std::move(i_self);
}
