#include "Utility/KeepNSTaskRunning.h"

#include <QRegularExpression>
#include <string>

#include "CoreFoundation/CFArray.h"
#include "CoreFoundation/CFString.h"
#include "CFMethods/CFContainer.h"
#include "Utility/DeepMutableCopy.h"
#include "Utility/TaskConversions.h"
#include "CFMethods/XAssert.h"
#include "XCAF/XErrorHandler.h"

namespace {

const char* const kCategory = "XTask";
const char* const kOutputCategory = "WebServer";

// "GET /path HTTP/1.1", or a header field "Name: value".
bool LooksLikeHTTPRequestOrHeader(const QByteArray& inLine) {
  static const QRegularExpression requestLine(QStringLiteral("^[A-Z]+ \\S+ HTTP/\\d"));
  static const QRegularExpression header(QStringLiteral("^[A-Za-z][A-Za-z0-9!#$%&'*+.^_`|~-]*:"));
  const QString text = QString::fromLatin1(inLine);
  return requestLine.match(text).hasMatch() || header.match(text).hasMatch();
}

}  // namespace

KeepNSTaskRunning::KeepNSTaskRunning(CFStringRef inCommand, CFArrayRef inArguments)
    : i_command(inCommand ? CFStringCreateCopy(kCFAllocatorDefault, inCommand) : NULL),
      i_arguments(inArguments ? CreateDeepCopy(inArguments) : NULL),
      i_relaunchTimer([this] { Launch(); }) {
  Launch();
}

KeepNSTaskRunning* KeepNSTaskRunning::NewWithCommandAndArguments(CFStringRef inCommand, ...) {
  va_list arguments;
  va_start(arguments, inCommand);
  CFContainer<CFArrayRef> array(CreateArgumentArray(arguments));
  va_end(arguments);
  return new KeepNSTaskRunning(inCommand, array.Get());
}

KeepNSTaskRunning::~KeepNSTaskRunning() { Terminate(); }

void KeepNSTaskRunning::Launch() {
  XAssert( i_command );
  if (!i_command) return;
  XLog(kCategory, CFSTR("launch"));
  i_task.reset();
  i_task = std::make_unique<ChildProcess>();
  i_task->SetExitHandler([this](int status) { Terminated(status); });
  i_outputLines = std::make_unique<OutputLineSplitter>(&KeepNSTaskRunning::LogLine);
  i_errorLines = std::make_unique<OutputLineSplitter>(&KeepNSTaskRunning::LogLine);
  i_task->SetOutputHandler([this](const QByteArray& chunk) { ReadPipe(*i_outputLines, chunk); });
  i_task->SetErrorHandler([this](const QByteArray& chunk) { ReadPipe(*i_errorLines, chunk); });
  ChildProcess::Options options;
  options.inheritStandardInput = true;
  std::string error;
  if (!i_task->Start(UTF8ArgumentOf(i_command), UTF8ArgumentsOf(i_arguments), options, error)) {
    XLog("always", CFSTR("launch failed: %s"), error.c_str());
    i_task.reset();
    i_relaunchTimer.Schedule(kRelaunchDelay, 0);
  }
}

void KeepNSTaskRunning::ReadPipe(OutputLineSplitter& ioLines, const QByteArray& inChunk) {
  if (XLogCategoryEnabled(kOutputCategory)) ioLines.Add(inChunk);
}

void KeepNSTaskRunning::LogLine(const QByteArray& inLine, bool inCut) {
  if (LooksLikeHTTPRequestOrHeader(inLine)) return;
  CFCS text(CreateChunkText(inLine));
  if (text.IsValid()) XLog(kOutputCategory, CFSTR("From web server: %@%s"), text.Get(), inCut ? " [...]" : "");
}

void KeepNSTaskRunning::Terminated(int inStatus) {
  XLog(kCategory, CFSTR("terminated with status %d"), inStatus);
  KillTask();
  i_relaunchTimer.Schedule(kRelaunchDelay, 0);
}

void KeepNSTaskRunning::KillTask() {
  i_relaunchTimer.Cancel();
  // The whole group, also once the helper itself has ended: what it left behind would hold on to
  // what the next run needs.
  if (i_task) i_task->Terminate();
  i_task.reset();
}

void KeepNSTaskRunning::Terminate() {
  KillTask();
  if (i_command) CFRelease(i_command);
  if (i_arguments) CFRelease(i_arguments);
  i_command = NULL;
  i_arguments = NULL;
}
