// Reading the EWMH and ICCCM properties of client windows: title, class, process, type, state,
// frame, icons and struts. Requests for many windows are sent first and answered after, so a
// whole list costs one round trip.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "desktop/DesktopTypes.h"
#include "desktop/x11/X11Connection.h"

namespace qvdesktop::x11 {

enum WindowField : unsigned {
  kFieldTitle = 1u << 0,
  kFieldClass = 1u << 1,
  kFieldProcess = 1u << 2,
  kFieldType = 1u << 3,
  kFieldState = 1u << 4,
  kFieldTransient = 1u << 5,
  kAllWindowFields = (1u << 6) - 1,
};

// Which fields a change of this property affects, 0 for none.
unsigned WindowFieldsOfProperty(X11Connection& inConnection, xcb_atom_t inAtom);

// The properties behind some fields of one window, requested at construction.
class WindowPropertyRequest {
 public:
  WindowPropertyRequest(X11Connection& inConnection, xcb_window_t inWindow, unsigned inFields);
  WindowPropertyRequest(WindowPropertyRequest&&) = default;
  // Fills the requested fields; false when the window no longer exists.
  bool Collect(WindowInfo& ioInfo);

 private:
  X11Connection* mConnection;
  xcb_window_t mWindow;
  unsigned mFields;
  std::vector<std::pair<xcb_atom_t, unsigned int>> mCookies;  // property, sequence
};

// A window's list of window ids (_NET_CLIENT_LIST and the like) on the root.
std::optional<std::vector<xcb_window_t>> ReadWindowList(X11Connection& inConnection, xcb_atom_t inProperty);
xcb_window_t ReadActiveWindow(X11Connection& inConnection);

std::optional<Rect> QueryFrame(X11Connection& inConnection, xcb_window_t inWindow);
// Frame extents: left, right, top, bottom.
std::array<uint32_t, 4> QueryFrameExtents(X11Connection& inConnection, xcb_window_t inWindow);
std::vector<WindowIcon> QueryIcons(X11Connection& inConnection, xcb_window_t inWindow);
// The struts the windows reserve: _NET_WM_STRUT_PARTIAL, or _NET_WM_STRUT widened to the
// partial form; windows without one add nothing.
std::vector<std::array<uint32_t, 12>> QueryStruts(X11Connection& inConnection, const std::vector<xcb_window_t>& inWindows);

// The window manager's name (_NET_WM_NAME of its _NET_SUPPORTING_WM_CHECK window), "" when
// none runs or it gives none.
std::string ReadWindowManagerName(X11Connection& inConnection);
// An EWMH window manager runs (its _NET_SUPPORTING_WM_CHECK window names itself) and supports
// the stacking list and closing windows by request.
bool ReadManagesClientWindows(X11Connection& inConnection);

// Sends a client message to the root as EWMH asks of pagers and other tools.
void SendRootMessage(X11Connection& inConnection, xcb_window_t inWindow, xcb_atom_t inType,
                     std::array<uint32_t, 5> inData);

}  // namespace qvdesktop::x11
