#include "desktop/x11/HudPointerGrab.h"

#include <poll.h>
#include <xcb/xcbext.h>

#include <QGuiApplication>
#include <chrono>

#include "desktop/SafeCall.h"

namespace qvdesktop::x11 {

namespace {

constexpr uint16_t kPointerEvents = XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                                    XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_ENTER_WINDOW |
                                    XCB_EVENT_MASK_LEAVE_WINDOW;

xcb_connection_t* ApplicationWindowConnection() {
  auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  auto* x11 = application ? application->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

// The bounded wait of X11Connection, for a connection whose events Qt reads: only the reply is
// taken from it.
XcbPtr<xcb_grab_pointer_reply_t> WaitOnForeignConnection(xcb_connection_t* inConnection, unsigned int inSequence) {
  xcb_flush(inConnection);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(X11Connection::kReplyTimeoutMs);
  for (;;) {
    void* reply = nullptr;
    xcb_generic_error_t* error = nullptr;
    if (xcb_poll_for_reply(inConnection, inSequence, &reply, &error)) {
      std::free(error);
      return XcbPtr<xcb_grab_pointer_reply_t>(static_cast<xcb_grab_pointer_reply_t*>(reply));
    }
    if (xcb_connection_has_error(inConnection) || std::chrono::steady_clock::now() >= deadline) {
      xcb_discard_reply(inConnection, inSequence);
      qCWarning(lcDesktop, "X server did not answer GrabPointer within %d ms", X11Connection::kReplyTimeoutMs);
      return nullptr;
    }
    // Qt's reader thread takes the bytes off the socket; a short sleep, not a poll on it.
    ::poll(nullptr, 0, 1);
  }
}

}  // namespace

GrabStatus HudPointerGrab::StatusOfReply(uint8_t inGrabStatus) {
  switch (inGrabStatus) {
    case XCB_GRAB_STATUS_SUCCESS: return GrabStatus::Ok;
    case XCB_GRAB_STATUS_ALREADY_GRABBED: return GrabStatus::HeldByOtherClient;
    case XCB_GRAB_STATUS_FROZEN: return GrabStatus::Frozen;
    default: return GrabStatus::Failed;  // an invalid time, or the window is not viewable
  }
}

GrabStatus HudPointerGrab::Grab(xcb_window_t inWindow, xcb_timestamp_t inTime) {
  Release();
  xcb_connection_t* holder = ApplicationWindowConnection();
  XcbPtr<xcb_grab_pointer_reply_t> reply;
  if (holder) {
    auto cookie = xcb_grab_pointer(holder, 1, inWindow, kPointerEvents, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                                   XCB_NONE, XCB_NONE, inTime);
    reply = WaitOnForeignConnection(holder, cookie.sequence);
  } else {
    holder = mConnection.Raw();
    auto cookie = xcb_grab_pointer(holder, 1, inWindow, kPointerEvents, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                                   XCB_NONE, XCB_NONE, inTime);
    reply = mConnection.Wait<xcb_grab_pointer_reply_t>(cookie.sequence, "GrabPointer");
  }
  if (!reply) return mConnection.IsUsable() ? GrabStatus::Failed : GrabStatus::NotConnected;
  GrabStatus status = StatusOfReply(reply->status);
  if (status == GrabStatus::Ok) mHolder = holder;
  return status;
}

void HudPointerGrab::Release() {
  if (!mHolder) return;
  xcb_connection_t* holder = mHolder;
  mHolder = nullptr;
  if (holder == mConnection.Raw()) {
    if (!mConnection.IsUsable()) return;
    xcb_ungrab_pointer(holder, XCB_CURRENT_TIME);
    mConnection.Flush();
    return;
  }
  xcb_ungrab_pointer(holder, XCB_CURRENT_TIME);
  xcb_flush(holder);
}

}  // namespace qvdesktop::x11
