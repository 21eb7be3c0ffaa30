#include "desktop/x11/HudPointerGrab.h"

#include <time.h>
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
    // Qt's reader thread takes the bytes off the socket; a short sleep, not a poll on it. The
    // answer comes within a fraction of a millisecond, and a HUD waits for it before its grab is
    // complete.
    const timespec pause{0, 50'000};
    ::nanosleep(&pause, nullptr);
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

HudPointerGrab::Request HudPointerGrab::Ask(xcb_window_t inWindow, xcb_timestamp_t inTime) {
  Release();
  Request request;
  request.holder = ApplicationWindowConnection();
  if (!request.holder) request.holder = mConnection.Raw();
  request.sequence = xcb_grab_pointer(request.holder, 1, inWindow, kPointerEvents, XCB_GRAB_MODE_ASYNC,
                                      XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, inTime)
                         .sequence;
  xcb_flush(request.holder);
  return request;
}

GrabStatus HudPointerGrab::Await(const Request& inRequest) {
  XcbPtr<xcb_grab_pointer_reply_t> reply =
      inRequest.holder == mConnection.Raw()
          ? mConnection.Wait<xcb_grab_pointer_reply_t>(inRequest.sequence, "GrabPointer")
          : WaitOnForeignConnection(inRequest.holder, inRequest.sequence);
  if (!reply) return mConnection.IsUsable() ? GrabStatus::Failed : GrabStatus::NotConnected;
  GrabStatus status = StatusOfReply(reply->status);
  if (status == GrabStatus::Ok) mHolder = inRequest.holder;
  return status;
}

void HudPointerGrab::Abandon(const Request& inRequest) {
  if (Await(inRequest) == GrabStatus::Ok) Release();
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
