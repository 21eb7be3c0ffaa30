// The connection to the X server on the main loop: a socket notifier dispatches events to the
// parts of the backend, every wait for a reply is bounded, errors are reported per request and
// never fatal, and a lost display is reported once.
#pragma once

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <QObject>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "desktop/Subscription.h"

class QSocketNotifier;

namespace qvdesktop::x11 {

struct FreeDeleter {
  void operator()(void* inPointer) const { std::free(inPointer); }
};
template <class T>
using XcbPtr = std::unique_ptr<T, FreeDeleter>;

// Atoms the backend uses beyond those xcb-ewmh interns.
struct IcccmAtoms {
  xcb_atom_t wmProtocols = XCB_NONE;
  xcb_atom_t wmDeleteWindow = XCB_NONE;
  xcb_atom_t wmChangeState = XCB_NONE;
  xcb_atom_t wmState = XCB_NONE;
  xcb_atom_t utf8String = XCB_NONE;
  xcb_atom_t xkbRulesNames = XCB_NONE;
  xcb_atom_t timestampProbe = XCB_NONE;
};

class X11Connection : public QObject {
 public:
  // How long any one wait for the server may take.
  static constexpr int kReplyTimeoutMs = 1000;

  // nullptr with outError set when the display cannot be opened.
  static std::unique_ptr<X11Connection> Open(const std::string& inDisplay, std::string& outError);
  ~X11Connection() override;

  xcb_connection_t* Raw() const { return mConnection; }
  xcb_screen_t* Screen() const { return mScreen; }
  xcb_window_t Root() const { return mScreen->root; }
  int ScreenNumber() const { return mScreenNumber; }
  xcb_ewmh_connection_t& Ewmh() { return mEwmh; }
  const IcccmAtoms& Atoms() const { return mAtoms; }
  bool IsUsable() const { return !mLost; }

  // Waits, bounded, for the reply to request inSequence; nullptr on error, time-out or loss.
  // Errors are logged with inWhat.
  template <class Reply>
  XcbPtr<Reply> Wait(unsigned int inSequence, const char* inWhat) {
    return XcbPtr<Reply>(static_cast<Reply*>(WaitRaw(inSequence, inWhat, nullptr)));
  }
  // The same, handing an X error code to the caller (0 for none) instead of logging it.
  template <class Reply>
  XcbPtr<Reply> Wait(unsigned int inSequence, const char* inWhat, uint8_t& outErrorCode) {
    outErrorCode = 0;
    return XcbPtr<Reply>(static_cast<Reply*>(WaitRaw(inSequence, inWhat, &outErrorCode)));
  }
  // The same for requests sent checked without reply, all for one round trip: true when the
  // server accepted every one. outErrorCode receives the X error code of the first it refused.
  bool Check(std::span<const xcb_void_cookie_t> inCookies, const char* inWhat, uint8_t* outErrorCode = nullptr);
  bool Check(xcb_void_cookie_t inCookie, const char* inWhat, uint8_t* outErrorCode = nullptr) {
    return Check(std::span(&inCookie, 1), inWhat, outErrorCode);
  }
  void Flush();

  // Every event, in server order.
  Subscription ObserveEvents(std::function<void(const xcb_generic_event_t*)> inObserver) {
    return mEventObservers.Add(std::move(inObserver));
  }
  Subscription ObserveLost(std::function<void()> inObserver) { return mLostObservers.Add(std::move(inObserver)); }

  // A timestamp the server just gave (for requests that need a current one).
  xcb_timestamp_t ServerTime();
  // The time of the last key or button event the server sent us (a grabbed hot key, a key or
  // click while a HUD holds the keyboard), so that what the user asked for carries the time of
  // the user's own action; the server's current time before the first one.
  xcb_timestamp_t UserEventTime();
  // An unmapped window of our own, for timestamps and selections.
  xcb_window_t HelperWindow() const { return mHelper; }

  // Whether the window manager announces support for an EWMH atom. The list is read once and
  // again only after it changed.
  bool WindowManagerSupports(xcb_atom_t inAtom);

 private:
  X11Connection(xcb_connection_t* inConnection, xcb_screen_t* inScreen);
  bool Initialise(std::string& outError);
  void* WaitRaw(unsigned int inSequence, const char* inWhat, uint8_t* outErrorCode);
  void ReadAvailable();
  void NoteSupportedChange(const xcb_generic_event_t* inEvent);
  void NoteUserEvent(const xcb_generic_event_t* inEvent);
  void Dispatch();
  void ScheduleDispatch();
  void NoteLost();
  void LogError(const xcb_generic_error_t* inError, const char* inWhat);

  xcb_connection_t* mConnection = nullptr;
  xcb_screen_t* mScreen = nullptr;
  int mScreenNumber = 0;
  xcb_ewmh_connection_t mEwmh{};
  bool mEwmhReady = false;
  IcccmAtoms mAtoms;
  std::optional<std::vector<xcb_atom_t>> mSupported;  // _NET_SUPPORTED as last read
  unsigned mSupportedChanges = 0;
  xcb_window_t mHelper = XCB_NONE;
  QSocketNotifier* mNotifier = nullptr;
  std::deque<xcb_generic_event_t*> mPending;  // read while waiting for replies, not yet dispatched
  bool mDispatching = false;
  bool mDispatchScheduled = false;
  bool mLost = false;
  bool mLostReported = false;
  xcb_timestamp_t mUserEventTime = XCB_CURRENT_TIME;
  ObserverList<const xcb_generic_event_t*> mEventObservers;
  ObserverList<> mLostObservers;
};

}  // namespace qvdesktop::x11
