// The real desktop: an X11 session under an EWMH window manager.
#pragma once

#include <memory>
#include <string>

#include "desktop/Desktop.h"

namespace qvdesktop {
class DesktopApplications;
}

namespace qvdesktop::x11 {

class X11Connection;
class EwmhWindowCache;
class QtDeferredCalls;
class X11WindowActions;
class XdgApplicationIndex;
class LinuxProcessControl;
class X11ProgramFacts;
class XkbKeyboard;
class XTestInput;
class X11HotKeys;
class XInputKeyMonitor;
class RandrScreens;

class X11Desktop : public Desktop {
 public:
  // inDisplay "" means $DISPLAY. nullptr with outError when the display cannot be used.
  static std::unique_ptr<X11Desktop> Connect(const std::string& inDisplay, std::string& outError);
  ~X11Desktop() override;

  std::string BackendName() const override { return "x11"; }
  bool IsConnected() const override;
  Subscription ObserveConnectionLost(std::function<void()> inObserver) override;

  WindowList& GetWindowList() override;
  WindowActions& GetWindowActions() override;
  ApplicationList& GetApplicationList() override;
  ProcessControl& GetProcessControl() override;
  ApplicationIndex& GetApplicationIndex() override;
  Keyboard& GetKeyboard() override;
  InputPoster& GetInputPoster() override;
  HotKeys& GetHotKeys() override;
  KeyMonitor& GetKeyMonitor() override;
  ScreenList& GetScreenList() override;

 private:
  X11Desktop();

  std::unique_ptr<X11Connection> mConnection;
  std::unique_ptr<XdgApplicationIndex> mIndex;
  std::unique_ptr<LinuxProcessControl> mProcesses;
  std::unique_ptr<XkbKeyboard> mKeyboard;
  std::unique_ptr<XTestInput> mInput;
  std::unique_ptr<X11HotKeys> mHotKeys;
  std::unique_ptr<XInputKeyMonitor> mMonitor;
  std::unique_ptr<EwmhWindowCache> mWindows;
  std::unique_ptr<QtDeferredCalls> mCalls;
  std::unique_ptr<DesktopApplications> mApplications;
  std::unique_ptr<X11WindowActions> mActions;
  std::unique_ptr<X11ProgramFacts> mFacts;
  Subscription mQuitSubscription;
  std::unique_ptr<RandrScreens> mScreens;
};

}  // namespace qvdesktop::x11
