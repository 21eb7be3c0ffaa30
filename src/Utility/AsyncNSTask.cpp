#include "Utility/AsyncNSTask.h"

#include <string>
#include <vector>

#include "CFArray.h"
#include "CFData.h"
#include "CFString.h"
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
      i_launchTimer([this] { Launch(); }) {}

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

  i_task = std::make_unique<ChildProcess>();
  i_task->SetExitHandler([this](int status) { Terminated(status); });
  i_task->SetOutputHandler([this](const QByteArray& chunk) { ReadPipe(chunk); });
  i_task->SetErrorHandler([this](const QByteArray& chunk) { LogPipe(chunk); });
  std::string error;
  if (!i_task->Start(UTF8ArgumentOf(i_command), UTF8ArgumentsOf(i_arguments), ChildProcess::Options{}, error)) {
    // Told at once, so that the caller does not wait for its time-out.
    XLog(kCategory, CFSTR("AsyncNSTask launch failed: %s"), error.c_str());
    Append(i_error, QByteArray::fromStdString(error));
    i_task.reset();
    Finished();
  }
}

void AsyncNSTask::ReadPipe(const QByteArray& inChunk) {
  if (inChunk.isEmpty()) {
    i_gotEOF = true;
    FinishIfDone();
    return;
  }
  Append(i_data, inChunk);
}

void AsyncNSTask::LogPipe(const QByteArray& inChunk) {
  if (inChunk.isEmpty()) {
    i_gotErrorEOF = true;
    FinishIfDone();
    return;
  }
  Append(i_mergeStdErr ? i_data : i_error, inChunk);
  if (i_logStdErr) {
    CFCS text(CreateChunkText(inChunk));
    if (text.IsValid()) XLogLineFormat(true, CFSTR(">%@"), text.Get());
  }
}

void AsyncNSTask::Terminated(int inStatus) {
  XLog(kCategory, CFSTR("AsyncNSTask terminated with status %d"), inStatus);
  i_gotTerminate = true;
  FinishIfDone();
}

void AsyncNSTask::FinishIfDone() {
  if (i_gotEOF && i_gotErrorEOF && i_gotTerminate) Finished();
}

void AsyncNSTask::Finished() {
  // Whatever the callers do, this object lives until the end of this call.
  std::shared_ptr<AsyncNSTask> keep = i_self;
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
  if (i_task) {
    i_task.reset();  // a process still running gets SIGTERM
  }
  ReleaseAndClear(i_data);
  ReleaseAndClear(i_error);
  ReleaseAndClear(i_command);
  ReleaseAndClear(i_arguments);
  // Last: it may hold the only reference to this object.
  std::shared_ptr<AsyncNSTask> self = std::move(i_self);
}
