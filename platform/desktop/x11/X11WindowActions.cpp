#include "desktop/x11/X11WindowActions.h"

#include <algorithm>

#include "desktop/x11/EwmhProperties.h"

namespace qvdesktop::x11 {

namespace {

constexpr uint32_t kSourcePager = 2;
constexpr uint32_t kIconicState = 3;
constexpr uint32_t kStateToggle = 2;
// How long a restore waits for an iconification still under way.
constexpr auto kRestorePatience = std::chrono::seconds(2);

}  // namespace

X11WindowActions::X11WindowActions(X11Connection& inConnection, EwmhWindowCache& inWindows, ActivationWaiter& inWaiter)
    : mConnection(inConnection), mWindows(inWindows), mWaiter(inWaiter) {
  mEventSubscription = mConnection.ObserveEvents([this](const xcb_generic_event_t* e) { HandleEvent(e); });
}

void X11WindowActions::HandleEvent(const xcb_generic_event_t* inEvent) {
  if ((inEvent->response_type & 0x7f) != XCB_UNMAP_NOTIFY || mPendingRestores.empty()) return;
  auto* unmap = reinterpret_cast<const xcb_unmap_notify_event_t*>(inEvent);
  auto pending = mPendingRestores.find(unmap->window);
  if (pending == mPendingRestores.end()) return;
  bool fresh = std::chrono::steady_clock::now() - pending->second < kRestorePatience;
  mPendingRestores.erase(pending);
  if (fresh && mWindows.Contains(unmap->window)) {
    xcb_map_window(mConnection.Raw(), unmap->window);
    mConnection.Flush();
  }
}

bool X11WindowActions::Usable(WindowId inWindow) const {
  return mWindows.Contains(inWindow);
}

bool X11WindowActions::RequestActivation(WindowId inWindow) {
  if (!Usable(inWindow)) return false;
  SendRootMessage(mConnection, inWindow, mConnection.Ewmh()._NET_ACTIVE_WINDOW,
                  {kSourcePager, mConnection.UserEventTime(), mWindows.ActiveWindow(), 0, 0});
  return true;
}

void X11WindowActions::Activate(WindowId inWindow, double inTimeout, Completion inDone) {
  mWaiter.WaitForWindow(inWindow, RequestActivation(inWindow), inTimeout, std::move(inDone));
}

bool X11WindowActions::Iconify(WindowId inWindow) {
  if (!Usable(inWindow)) return false;
  SendRootMessage(mConnection, inWindow, mConnection.Atoms().wmChangeState, {kIconicState, 0, 0, 0, 0});
  return true;
}

bool X11WindowActions::Restore(WindowId inWindow) {
  if (!Usable(inWindow)) return false;
  // Mapping an iconic window is how ICCCM returns it to the normal state; the window manager
  // gets the map request. A window that is minimised but still mapped is being iconified right
  // now, and is mapped again once the window manager has unmapped it.
  auto cookie = xcb_get_window_attributes(mConnection.Raw(), inWindow);
  auto attributes = mConnection.Wait<xcb_get_window_attributes_reply_t>(cookie.sequence, "GetWindowAttributes");
  if (!attributes) return false;
  if (attributes->map_state != XCB_MAP_STATE_UNMAPPED) {
    auto info = mWindows.Window(inWindow);
    if (info && info->state.minimized) mPendingRestores[inWindow] = std::chrono::steady_clock::now();
    return true;
  }
  mPendingRestores.erase(inWindow);
  xcb_map_window(mConnection.Raw(), inWindow);
  mConnection.Flush();
  return true;
}

bool X11WindowActions::Raise(WindowId inWindow) {
  if (!Usable(inWindow)) return false;
  if (mConnection.WindowManagerSupports(mConnection.Ewmh()._NET_RESTACK_WINDOW)) {
    SendRootMessage(mConnection, inWindow, mConnection.Ewmh()._NET_RESTACK_WINDOW,
                    {kSourcePager, XCB_NONE, XCB_STACK_MODE_ABOVE, 0, 0});
  } else {
    uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(mConnection.Raw(), inWindow, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    mConnection.Flush();
  }
  return true;
}

bool X11WindowActions::Close(WindowId inWindow) {
  if (!Usable(inWindow)) return false;
  if (mConnection.WindowManagerSupports(mConnection.Ewmh()._NET_CLOSE_WINDOW)) {
    SendRootMessage(mConnection, inWindow, mConnection.Ewmh()._NET_CLOSE_WINDOW,
                    {mConnection.ServerTime(), kSourcePager, 0, 0, 0});
    return true;
  }
  // Without a window manager that closes windows, ask the client itself.
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = inWindow;
  message.type = mConnection.Atoms().wmProtocols;
  message.data.data32[0] = mConnection.Atoms().wmDeleteWindow;
  message.data.data32[1] = mConnection.ServerTime();
  xcb_send_event(mConnection.Raw(), 0, inWindow, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
  mConnection.Flush();
  return true;
}

bool X11WindowActions::MoveResize(WindowId inWindow, std::optional<Point> inOrigin, std::optional<Size> inSize) {
  if (!Usable(inWindow)) return false;
  if (!inOrigin && !inSize) return true;
  // The request sizes the client window; the caller speaks of the outer frame.
  Size client{};
  if (inSize) {
    auto extents = QueryFrameExtents(mConnection, inWindow);
    client.width = std::max(1, inSize->width - static_cast<int>(extents[0] + extents[1]));
    client.height = std::max(1, inSize->height - static_cast<int>(extents[2] + extents[3]));
  }
  if (mConnection.WindowManagerSupports(mConnection.Ewmh()._NET_MOVERESIZE_WINDOW)) {
    // North-west gravity: x and y place the frame's top-left corner.
    uint32_t flags = XCB_GRAVITY_NORTH_WEST | (kSourcePager << 12);
    if (inOrigin) flags |= (1u << 8) | (1u << 9);
    if (inSize) flags |= (1u << 10) | (1u << 11);
    SendRootMessage(mConnection, inWindow, mConnection.Ewmh()._NET_MOVERESIZE_WINDOW,
                    {flags, static_cast<uint32_t>(inOrigin ? inOrigin->x : 0),
                     static_cast<uint32_t>(inOrigin ? inOrigin->y : 0), static_cast<uint32_t>(client.width),
                     static_cast<uint32_t>(client.height)});
    return true;
  }
  uint16_t mask = 0;
  uint32_t values[4];
  int n = 0;
  if (inOrigin) {
    mask |= XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y;
    values[n++] = static_cast<uint32_t>(inOrigin->x);
    values[n++] = static_cast<uint32_t>(inOrigin->y);
  }
  if (inSize) {
    mask |= XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT;
    values[n++] = static_cast<uint32_t>(client.width);
    values[n++] = static_cast<uint32_t>(client.height);
  }
  xcb_configure_window(mConnection.Raw(), inWindow, mask, values);
  mConnection.Flush();
  return true;
}

bool X11WindowActions::ToggleMaximized(WindowId inWindow) {
  if (!Usable(inWindow)) return false;
  const xcb_ewmh_connection_t& e = mConnection.Ewmh();
  SendRootMessage(mConnection, inWindow, e._NET_WM_STATE,
                  {kStateToggle, e._NET_WM_STATE_MAXIMIZED_VERT, e._NET_WM_STATE_MAXIMIZED_HORZ, kSourcePager, 0});
  return true;
}

bool X11WindowActions::ShowOnAllDesktops(WindowId inWindow) {
  if (inWindow == kNoWindow) return false;
  const xcb_ewmh_connection_t& e = mConnection.Ewmh();
  constexpr uint32_t kAllDesktops = 0xFFFFFFFF;
  constexpr uint32_t kStateAdd = 1;
  // A window not yet mapped tells the window manager in its own properties; one already
  // managed is moved by request.
  xcb_change_property(mConnection.Raw(), XCB_PROP_MODE_REPLACE, inWindow, e._NET_WM_DESKTOP, XCB_ATOM_CARDINAL, 32, 1,
                      &kAllDesktops);
  const xcb_atom_t sticky = e._NET_WM_STATE_STICKY;
  xcb_change_property(mConnection.Raw(), XCB_PROP_MODE_APPEND, inWindow, e._NET_WM_STATE, XCB_ATOM_ATOM, 32, 1,
                      &sticky);
  SendRootMessage(mConnection, inWindow, e._NET_WM_DESKTOP, {kAllDesktops, kSourcePager, 0, 0, 0});
  SendRootMessage(mConnection, inWindow, e._NET_WM_STATE, {kStateAdd, sticky, 0, kSourcePager, 0});
  mConnection.Flush();
  return true;
}

}  // namespace qvdesktop::x11
