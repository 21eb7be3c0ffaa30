#include "Actions/AExecuteWorkflow.h"

#include <sys/stat.h>
#include <unistd.h>

#include "CFMethods/CFFunctions.h"
#include "Carbon/Files.h"
#include "Utility/ChildProcess.h"
#include "XCAF/XErrorHandler.h"

AExecuteWorkflow::AExecuteWorkflow() = default;

AExecuteWorkflow::AExecuteWorkflow(const AExecuteWorkflow& inOther) : HOneFileAction(inOther) {}

// A runner still going ends with its group here (ChildProcess's destructor).
AExecuteWorkflow::~AExecuteWorkflow() = default;

CFStringRef AExecuteWorkflow::GetTitle() const {
  CFCS format(CopyLocalizedString(CFSTR("zxExecuteWorkflowTitleFormat")));
  CFCS name(mFile.CopyDisplayName());
  return CreateStringWithFormat(format.Get(), name.Get());
}

float AExecuteWorkflow::DoAction() {
  mLaunched = false;
  mRunner.reset();
  const FSRef* file = GetFile();
  UInt8 path[4096];
  if (!file || FSRefMakePath(file, path, sizeof path) != noErr) {
    XLogString("display", CFSTR("Automator workflow not found"));
    return 0.0f;
  }
  const std::string program = reinterpret_cast<const char*>(path);
  struct stat st;
  if (stat(program.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || access(program.c_str(), X_OK) != 0) {
    XLogString("display", CFSTR("Automator workflow is not an executable file"));
    return 0.0f;
  }
  auto runner = std::make_unique<ChildProcess>();
  // Its output is of no interest; reading it keeps the workflow from blocking on a full pipe.
  runner->SetOutputHandler([](const QByteArray&) {});
  runner->SetErrorHandler([](const QByteArray&) {});
  ChildProcess::Options options;
  options.workingDirectory = program.substr(0, program.find_last_of('/') + 1);
  std::string error;
  if (!runner->Start(program, {}, options, error)) {
    XLog("display", CFSTR("Automator workflow could not start: %s"), error.c_str());
    return 0.0f;
  }
  mRunner = std::move(runner);
  mLaunched = true;
  return 10.0f;
}

bool AExecuteWorkflow::IsActionCompleted() {
  if (mLaunched && !(mRunner && mRunner->IsRunning())) mLaunched = false;
  return !mLaunched;
}

pid_t AExecuteWorkflow::RunningPid() const { return mRunner && mRunner->IsRunning() ? mRunner->Pid() : 0; }
