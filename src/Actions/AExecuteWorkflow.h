// Runs a workflow: an executable file started as a program of its own (never through a shell),
// which the macro waits for, within the time-out. Stopping the macro early, its time-out and
// the end of the action end the workflow's whole process group.
#pragma once

#include <memory>

#include "Actions/AOpenActions.h"

class ChildProcess;

class AExecuteWorkflow : public HOneFileAction {
 public:
  AExecuteWorkflow();
  AExecuteWorkflow(const AExecuteWorkflow& inOther);
  ~AExecuteWorkflow() override;

  HBaseAction* Clone() const override { return new AExecuteWorkflow(*this); }
  HBaseAction* CreateNew() const override { return new AExecuteWorkflow; }
  SInt32 GetActionType() const override { return hkaExecuteWorkflow; }
  CFStringRef GetTitle() const override;
  // 10 seconds when the workflow started, else 0 with the reason logged under "display".
  float DoAction() override;
  // Once the workflow has ended.
  bool IsActionCompleted() override;

  bool IsLaunched() const { return mLaunched; }
  // 0 while none runs.
  pid_t RunningPid() const;

 private:
  bool mLaunched = false;
  std::unique_ptr<ChildProcess> mRunner;
};
