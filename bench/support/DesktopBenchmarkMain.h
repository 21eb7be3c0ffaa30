// The main of a benchmark whose triggers and actions run in this process on the test desktop,
// as the engine runs them: the offscreen Qt platform for its own widgets, the X11 desktop, the
// trigger managers, then the benchmarks.
#pragma once

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <functional>

#include "Triggers/TTriggerManagerDomain.h"
#include "desktop/Desktop.h"
#include "support/BenchDesktop.h"

namespace qvbench {

// inBeforeManagers runs once the desktop is current, before the trigger managers are made. 1 when
// there is no test desktop.
inline int RunDesktopBenchmarks(int inArgc, char** inArgv, const char* inBench,
                                const std::function<void()>& inBeforeManagers = {}) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(inArgc, inArgv);
  if (!UseBenchDesktop(inBench)) return 1;
  if (inBeforeManagers) inBeforeManagers();
  TTriggerManagerDomain::CreateManagers();
  benchmark::Initialize(&inArgc, inArgv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  qvdesktop::SetCurrentDesktop(nullptr);
  return 0;
}

}  // namespace qvbench
