// The pointer grab of a HUD. It is made on the connection of the program's own windows (Qt's)
// when there is one, with the events going to their owners as usual: the HUD's clicks and
// motion still reach its widgets, and a click anywhere else reaches the HUD instead of the
// program under it. Without such a connection (Qt drawing elsewhere, as in tests) it is made on
// the backend's own.
#pragma once

#include <xcb/xcb.h>

#include "desktop/Desktop.h"
#include "desktop/x11/X11Connection.h"

namespace qvdesktop::x11 {

class HudPointerGrab {
 public:
  explicit HudPointerGrab(X11Connection& inConnection) : mConnection(inConnection) {}
  ~HudPointerGrab() { Release(); }

  // A grab asked for and not yet answered, so that the keyboard's grab can be asked for in the
  // same round trip.
  struct Request {
    xcb_connection_t* holder = nullptr;
    unsigned int sequence = 0;
  };
  Request Ask(xcb_window_t inWindow, xcb_timestamp_t inTime);
  GrabStatus Await(const Request& inRequest);
  GrabStatus Grab(xcb_window_t inWindow, xcb_timestamp_t inTime) { return Await(Ask(inWindow, inTime)); }
  // Answers a request whose grab is no longer wanted (the keyboard's failed) and lets go of it.
  void Abandon(const Request& inRequest);
  void Release();

  // What the server's answer to a grab request means to the caller.
  static GrabStatus StatusOfReply(uint8_t inGrabStatus);

 private:
  X11Connection& mConnection;
  xcb_connection_t* mHolder = nullptr;  // the connection that holds the grab
};

}  // namespace qvdesktop::x11
