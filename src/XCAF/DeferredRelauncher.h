// Opens an application again once its process has ended: checked every 0.1 seconds for at most
// 10 seconds, after which a process that is still there is left alone. It deletes itself when
// done, so whoever makes one forgets it at once.
#pragma once

#include "Carbon/Files.h"
#include "Carbon/Processes.h"
#include "XCAF/XEventLoopTimer.h"

class DeferredRelauncher : public XEventLoopTimer {
 public:
  static constexpr double kCheckInterval = 0.1;
  static constexpr double kPatience = 10.0;

  DeferredRelauncher(const FSRef& inApplication, const ProcessSerialNumber& inProcess);
  void Fire() override;

 private:
  double mStartTime;  // absolute seconds
  FSRef mApplication;
  ProcessSerialNumber mProcess;
};
