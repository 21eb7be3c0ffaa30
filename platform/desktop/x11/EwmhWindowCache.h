// The managed client windows as the window manager lists them, kept current by property change
// events, so that listing them and asking for the active window never waits for the server.
#pragma once

#include <map>
#include <vector>

#include "desktop/Desktop.h"
#include "desktop/x11/X11Connection.h"

namespace qvdesktop::x11 {

class EwmhWindowCache : public WindowList {
 public:
  explicit EwmhWindowCache(X11Connection& inConnection);

  std::vector<WindowInfo> Windows() const override;
  std::optional<WindowInfo> Window(WindowId inWindow) const override;
  WindowId ActiveWindow() const override { return IsUsable() ? mActive : kNoWindow; }
  std::optional<Rect> Frame(WindowId inWindow) override;
  std::vector<WindowIcon> Icons(WindowId inWindow) override;
  Subscription Observe(std::function<void(const WindowEvent&)> inObserver) override {
    return mObservers.Add(std::move(inObserver));
  }
  bool ManagesClientWindows() const override { return IsUsable() && mManagesClientWindows; }

  bool Contains(WindowId inWindow) const { return IsUsable() && mWindows.contains(inWindow); }
  // Once the display is lost nothing is listed any more.
  bool IsUsable() const { return mConnection.IsUsable(); }
  // The process of a listed window, invalid otherwise.
  ProcessIdentity ProcessOf(WindowId inWindow) const;

 private:
  void HandleEvent(const xcb_generic_event_t* inEvent);
  void ReadClientList(std::vector<WindowEvent>& outEvents);
  void ReadStacking(std::vector<WindowEvent>& outEvents);
  void ReadActive(std::vector<WindowEvent>& outEvents);
  void ReadWindowFields(WindowId inWindow, unsigned inFields, std::vector<WindowEvent>& outEvents);
  void Notify(const std::vector<WindowEvent>& inEvents);

  X11Connection& mConnection;
  Subscription mEventSubscription;
  std::map<WindowId, WindowInfo> mWindows;
  std::vector<WindowId> mClientList;  // in mapping order
  std::vector<WindowId> mStacking;    // bottom to top
  WindowId mActive = kNoWindow;
  bool mManagesClientWindows = false;  // read again when the window manager changes
  ObserverList<WindowEvent> mObservers;
};

}  // namespace qvdesktop::x11
