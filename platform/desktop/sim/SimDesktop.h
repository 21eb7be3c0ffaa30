// The desktop in memory, for tests: the same interfaces as the X11 backend, with the same
// asynchronous habits, driven by run-loop time. Install it with SetCurrentDesktop, run the test
// under a qvcf::ManualRunLoopClock and advance the clock to let the simulated window manager and
// server act; read back what was asked of the desktop from the log.
#pragma once

#include <memory>

#include "desktop/Desktop.h"
#include "desktop/sim/SimApplicationIndex.h"
#include "desktop/sim/SimContext.h"
#include "desktop/sim/SimInput.h"
#include "desktop/sim/SimProcessTable.h"
#include "desktop/sim/SimScreens.h"
#include "desktop/sim/SimWindowSystem.h"

namespace qvdesktop {
class DesktopApplications;
}  // namespace qvdesktop

namespace qvdesktop::sim {

class SimDesktop : public Desktop {
 public:
  // The process the code under test runs in; its windows are background-only, like the engine's.
  static constexpr ProcessIdentity kSelf{100, 1};

  SimDesktop();
  ~SimDesktop() override;

  std::string BackendName() const override { return "sim"; }
  bool IsConnected() const override { return mContext.IsConnected(); }
  Subscription ObserveConnectionLost(std::function<void()> inObserver) override {
    return mLostObservers.Add(std::move(inObserver));
  }

  WindowList& GetWindowList() override { return *mWindows; }
  WindowActions& GetWindowActions() override { return *mWindows; }
  ApplicationList& GetApplicationList() override;
  ProcessControl& GetProcessControl() override { return *mProcesses; }
  ApplicationIndex& GetApplicationIndex() override { return *mIndex; }
  Keyboard& GetKeyboard() override { return *mInput; }
  InputPoster& GetInputPoster() override { return *mInput; }
  HotKeys& GetHotKeys() override { return *mInput; }
  KeyMonitor& GetKeyMonitor() override { return *mInput; }
  ScreenList& GetScreenList() override { return *mScreens; }

  // The simulated world, for tests.
  SimWindowSystem& Windows() { return *mWindows; }
  SimInput& Input() { return *mInput; }
  SimProcessTable& Processes() { return *mProcesses; }
  SimApplicationIndex& Index() { return *mIndex; }
  SimScreens& ScreenSetup() { return *mScreens; }
  SimLog& Log() { return mContext.Log(); }

  // A program with one window per title, all of one class.
  ProcessIdentity StartProgram(const std::string& inClassName, const std::vector<std::string>& inTitles,
                               SimProcessOptions inOptions = {});
  // The display goes away: reported once, a moment later; everything then answers empty.
  void LoseConnection();

 private:
  SimContext mContext{kSelf};
  std::unique_ptr<DesktopApplications> mApplications;
  std::unique_ptr<SimWindowSystem> mWindows;
  std::unique_ptr<SimInput> mInput;
  std::unique_ptr<SimProcessTable> mProcesses;
  std::unique_ptr<SimApplicationIndex> mIndex;
  std::unique_ptr<SimScreens> mScreens;
  Subscription mLostSubscription;
  ObserverList<> mLostObservers;
};

}  // namespace qvdesktop::sim
