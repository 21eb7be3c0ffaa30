// Tests of the simulated desktop run on virtual run-loop time: nothing the simulated window
// manager or server does happens until the test lets time pass.
#pragma once

#include <gtest/gtest.h>

#include "CoreFoundation/RunLoop.h"
#include "desktop/sim/SimDesktop.h"

namespace qvdesktop::sim {

class SimDesktopFixture : public ::testing::Test {
 protected:
  // Long enough for every delayed reaction, short of any time-out.
  void Settle(double inSeconds = 0.02) { mClock.Advance(inSeconds); }

  // Activates and lets time pass until the answer; the answer, nullopt when none came.
  std::optional<bool> ActivateWindow(WindowId inWindow, double inTimeout = 0.5) {
    std::optional<bool> answer;
    mSim.GetWindowActions().Activate(inWindow, inTimeout, [&](bool ok) { answer = ok; });
    Settle(inTimeout + 0.1);
    return answer;
  }
  WindowId FirstWindowOf(ProcessIdentity inProcess) {
    for (const WindowInfo& window : mSim.GetWindowList().Windows())
      if (window.process == inProcess) return window.id;
    return kNoWindow;
  }

  qvcf::ManualRunLoopClock mClock;  // before the desktop, whose timers run on it
  SimDesktop mSim;
};

}  // namespace qvdesktop::sim
