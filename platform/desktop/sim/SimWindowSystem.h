// The windows of the simulated desktop and its window manager: the list, the active window and
// the stacking order, the requests on windows, and what each window received. It acts like
// openbox: a new window takes the focus, an iconified or closed active window passes it to the
// next one down, and every request takes effect a moment later.
#pragma once

#include <map>

#include "desktop/Desktop.h"
#include "desktop/sim/SimContext.h"

namespace qvdesktop {
class ActivationWaiter;
}

namespace qvdesktop::sim {

struct SimWindowOptions {
  std::string title{};
  std::string instanceName{};
  std::string className{};
  WindowType type = WindowType::Normal;
  bool skipTaskbar = false;
  Rect frame{100, 100, 640, 480};
  bool refusesClose = false;  // like a program that asks about unsaved work
};

// What a window received, as the test client writes it down.
struct ReceivedKey {
  uint16_t macKey = 0;
  bool down = false;
  uint32_t modifiers = 0;
  char32_t character = 0;
};
struct ReceivedClick {
  int button = 0;
  Point point;
};

class SimWindowSystem : public WindowList, public WindowActions {
 public:
  SimWindowSystem(SimContext& inContext, ActivationWaiter& inWaiter);

  // WindowList
  std::vector<WindowInfo> Windows() const override;
  std::optional<WindowInfo> Window(WindowId inWindow) const override;
  WindowId ActiveWindow() const override;
  std::optional<Rect> Frame(WindowId inWindow) override;
  std::vector<WindowIcon> Icons(WindowId inWindow) override;
  Subscription Observe(std::function<void(const WindowEvent&)> inObserver) override {
    return mObservers.Add(std::move(inObserver));
  }
  bool ManagesClientWindows() const override { return mManagesClientWindows; }

  // WindowActions
  void Activate(WindowId inWindow, double inTimeout, Completion inDone) override;
  bool Iconify(WindowId inWindow) override;
  bool Restore(WindowId inWindow) override;
  bool Raise(WindowId inWindow) override;
  bool Close(WindowId inWindow) override;
  bool MoveResize(WindowId inWindow, std::optional<Point> inOrigin, std::optional<Size> inSize) override;
  bool ToggleMaximized(WindowId inWindow) override;
  bool RequestActivation(WindowId inWindow);

  // What clients and the user do, for tests.
  // A program maps a window; it is listed (and focused) a moment later.
  WindowId OpenWindow(ProcessIdentity inProcess, const SimWindowOptions& inOptions);
  void DestroyWindow(WindowId inWindow);
  void SetTitle(WindowId inWindow, const std::string& inTitle);
  void SetIcons(WindowId inWindow, std::vector<WindowIcon> inIcons);
  // The user clicks the window's title: the window manager activates it.
  void UserActivates(WindowId inWindow);
  // The window manager will ignore activation requests for the window (focus stealing rules).
  void RefuseActivation(WindowId inWindow, bool inRefuse);
  // Called when a window was asked to close and did.
  void SetClosedHandler(std::function<void(WindowId, ProcessIdentity)> inHandler) { mClosed = std::move(inHandler); }
  // Every window of a program that has ended goes at once.
  void RemoveWindowsOf(ProcessIdentity inProcess);
  void SetWorkArea(Rect inArea) { mWorkArea = inArea; }
  // A window manager that lists no stacking order or does not close windows on request.
  void SetManagesClientWindows(bool inManages) { mManagesClientWindows = inManages; }

  // Input as the server delivers it to a window.
  void DeliverKey(const ReceivedKey& inKey);
  void DeliverClick(int inButton, Point inPoint);
  const std::vector<ReceivedKey>& KeysReceived(WindowId inWindow) const;
  // The characters of the key presses the window received, as UTF-8.
  std::string TypedText(WindowId inWindow) const;
  const std::vector<ReceivedClick>& ClicksReceived(WindowId inWindow) const;
  // Requests to close that the window refused.
  int RefusedCloses(WindowId inWindow) const;
  // The top-most window under the point, kNoWindow for the desktop.
  WindowId WindowAt(Point inPoint) const;

 private:
  struct SimWindow {
    WindowInfo info;
    Rect frame;
    Rect unmaximizedFrame;
    bool refusesClose = false;
    bool refusesActivation = false;
    int refusedCloses = 0;
    std::vector<WindowIcon> icons;
    std::vector<ReceivedKey> keys;
    std::vector<ReceivedClick> clicks;
  };

  bool Known(WindowId inWindow) const;
  SimWindow* Find(WindowId inWindow);
  void MakeActive(WindowId inWindow, std::vector<WindowEvent>& ioEvents);
  void BringForward(SimWindow& ioWindow);
  void RaiseToTop(WindowId inWindow, std::vector<WindowEvent>& ioEvents);
  void Remove(WindowId inWindow, std::vector<WindowEvent>& ioEvents);
  void FocusNext(std::vector<WindowEvent>& ioEvents);
  void Notify(const std::vector<WindowEvent>& inEvents);
  bool Request(SimLogEntry::Kind inKind, WindowId inWindow, std::function<void(SimWindow&)> inEffect);

  SimContext& mContext;
  ActivationWaiter& mWaiter;
  std::map<WindowId, SimWindow> mWindows;
  std::vector<WindowId> mStacking;  // bottom to top
  WindowId mActive = kNoWindow;
  WindowId mLastId = 0x1000000;
  Rect mWorkArea{0, 0, 1440, 900};
  bool mManagesClientWindows = true;
  std::function<void(WindowId, ProcessIdentity)> mClosed;
  ObserverList<WindowEvent> mObservers;
};

}  // namespace qvdesktop::sim
