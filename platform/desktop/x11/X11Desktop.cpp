#include "desktop/x11/X11Desktop.h"

#include <chrono>

#include "desktop/DesktopApplications.h"
#include "desktop/x11/EwmhWindowCache.h"
#include "desktop/x11/LinuxProcessControl.h"
#include "desktop/x11/QtDeferredCalls.h"
#include "desktop/x11/RandrScreens.h"
#include "desktop/x11/X11ProgramFacts.h"
#include "desktop/x11/X11Connection.h"
#include "desktop/x11/X11HotKeys.h"
#include "desktop/x11/X11WindowActions.h"
#include "desktop/x11/XInputKeyMonitor.h"
#include "desktop/x11/XTestInput.h"
#include "desktop/x11/XdgApplicationIndex.h"
#include "desktop/x11/XkbKeyboard.h"

namespace qvdesktop::x11 {

namespace {

double SteadyNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

X11Desktop::X11Desktop() = default;

// Members go in reverse order of construction: the parts before the connection they use.
X11Desktop::~X11Desktop() {
  mScreens.reset();
  mQuitSubscription.Cancel();
  // The list goes before the window actions it uses, the waiter after them.
  if (mApplications) mApplications->Stop();
  mFacts.reset();
  mActions.reset();
  mApplications.reset();
  mCalls.reset();
  mWindows.reset();
  mMonitor.reset();
  mHotKeys.reset();
  mInput.reset();
  mKeyboard.reset();
  mProcesses.reset();
  mIndex.reset();
  mConnection.reset();
}

std::unique_ptr<X11Desktop> X11Desktop::Connect(const std::string& inDisplay, std::string& outError) {
  std::unique_ptr<X11Desktop> desktop(new X11Desktop);
  desktop->mConnection = X11Connection::Open(inDisplay, outError);
  if (!desktop->mConnection) return nullptr;
  X11Connection& connection = *desktop->mConnection;
  desktop->mKeyboard = XkbKeyboard::Create(connection, outError);
  if (!desktop->mKeyboard) return nullptr;
  desktop->mInput = XTestInput::Create(connection, *desktop->mKeyboard, outError);
  if (!desktop->mInput) return nullptr;
  desktop->mMonitor = XInputKeyMonitor::Create(connection, *desktop->mKeyboard, outError);
  if (!desktop->mMonitor) return nullptr;
  desktop->mHotKeys = std::make_unique<X11HotKeys>(connection, *desktop->mKeyboard);
  desktop->mIndex = std::make_unique<XdgApplicationIndex>();
  desktop->mProcesses = std::make_unique<LinuxProcessControl>();
  desktop->mProcesses->EnableStartupNotification(connection);
  desktop->mWindows = std::make_unique<EwmhWindowCache>(connection);
  desktop->mCalls = std::make_unique<QtDeferredCalls>();
  EwmhWindowCache& windows = *desktop->mWindows;
  desktop->mApplications = std::make_unique<DesktopApplications>(*desktop->mCalls);
  desktop->mActions =
      std::make_unique<X11WindowActions>(connection, windows, desktop->mApplications->Waiter());
  X11Desktop* self = desktop.get();
  desktop->mFacts = std::make_unique<X11ProgramFacts>(*desktop->mIndex, [self](ProcessIdentity process) {
    self->mApplications->List().ProcessExited(process);
  });
  X11WindowActions& actions = *desktop->mActions;
  X11ProgramFacts& facts = *desktop->mFacts;
  LinuxProcessControl& processes = *desktop->mProcesses;
  TrackedApplicationList& applications = desktop->mApplications->Start(
      windows, {actions, [&actions](WindowId window) { return actions.RequestActivation(window); },
                processes.Self(), [&facts](const WindowInfo& window) { return facts.Facts(window); },
                [&processes](ProcessIdentity process) { processes.Terminate(process); },
                [] { return SteadyNow(); }, [&windows] { return windows.IsUsable(); }});
  // The first reading of the windows finds nobody quitting, so subscribing after it misses nothing.
  desktop->mQuitSubscription = applications.Observe([&facts](const ApplicationEvent& inEvent) {
    if (inEvent.kind == ApplicationEvent::Kind::Quit) facts.Forget(inEvent.application.process);
  });
  desktop->mScreens = std::make_unique<RandrScreens>(connection, *desktop->mWindows);
  if (!connection.IsUsable()) {
    outError = "the X server went away while connecting";
    return nullptr;
  }
  return desktop;
}

bool X11Desktop::IsConnected() const { return mConnection->IsUsable(); }

Subscription X11Desktop::ObserveConnectionLost(std::function<void()> inObserver) {
  return mConnection->ObserveLost(std::move(inObserver));
}

WindowList& X11Desktop::GetWindowList() { return *mWindows; }
WindowActions& X11Desktop::GetWindowActions() { return *mActions; }
ApplicationList& X11Desktop::GetApplicationList() { return mApplications->List(); }
ProcessControl& X11Desktop::GetProcessControl() { return *mProcesses; }
ApplicationIndex& X11Desktop::GetApplicationIndex() { return *mIndex; }
Keyboard& X11Desktop::GetKeyboard() { return *mKeyboard; }
InputPoster& X11Desktop::GetInputPoster() { return *mInput; }
HotKeys& X11Desktop::GetHotKeys() { return *mHotKeys; }
KeyMonitor& X11Desktop::GetKeyMonitor() { return *mMonitor; }
ScreenList& X11Desktop::GetScreenList() { return *mScreens; }

}  // namespace qvdesktop::x11
