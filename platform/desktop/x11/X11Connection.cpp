#include "desktop/x11/X11Connection.h"

#include <poll.h>
#include <xcb/xcbext.h>

#include <QMetaObject>
#include <QSocketNotifier>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <utility>
#include <vector>

#include "desktop/SafeCall.h"

namespace qvdesktop::x11 {

namespace {

using Clock = std::chrono::steady_clock;

int RemainingMs(Clock::time_point inDeadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(inDeadline - Clock::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
}

}  // namespace

std::unique_ptr<X11Connection> X11Connection::Open(const std::string& inDisplay, std::string& outError) {
  int screenNumber = 0;
  xcb_connection_t* connection = xcb_connect(inDisplay.empty() ? nullptr : inDisplay.c_str(), &screenNumber);
  if (xcb_connection_has_error(connection)) {
    const char* fromEnvironment = std::getenv("DISPLAY");
    outError = "cannot open display \"" + (inDisplay.empty() && fromEnvironment ? fromEnvironment : inDisplay) + "\"";
    xcb_disconnect(connection);
    return nullptr;
  }
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
  for (int i = 0; i < screenNumber && screens.rem; ++i) xcb_screen_next(&screens);
  if (!screens.rem) {
    outError = "the display has no screen " + std::to_string(screenNumber);
    xcb_disconnect(connection);
    return nullptr;
  }
  std::unique_ptr<X11Connection> self(new X11Connection(connection, screens.data));
  self->mScreenNumber = screenNumber;
  if (!self->Initialise(outError)) return nullptr;
  return self;
}

X11Connection::X11Connection(xcb_connection_t* inConnection, xcb_screen_t* inScreen)
    : mConnection(inConnection), mScreen(inScreen) {}

X11Connection::~X11Connection() {
  delete mNotifier;
  for (xcb_generic_event_t* event : mPending) std::free(event);
  if (mEwmhReady) xcb_ewmh_connection_wipe(&mEwmh);
  xcb_disconnect(mConnection);
}

bool X11Connection::Initialise(std::string& outError) {
  xcb_intern_atom_cookie_t* ewmhCookies = xcb_ewmh_init_atoms(mConnection, &mEwmh);
  const std::pair<xcb_atom_t*, const char*> ownAtoms[] = {
      {&mAtoms.wmProtocols, "WM_PROTOCOLS"},       {&mAtoms.wmDeleteWindow, "WM_DELETE_WINDOW"},
      {&mAtoms.wmChangeState, "WM_CHANGE_STATE"},  {&mAtoms.wmState, "WM_STATE"},
      {&mAtoms.utf8String, "UTF8_STRING"},         {&mAtoms.xkbRulesNames, "_XKB_RULES_NAMES"},
      {&mAtoms.timestampProbe, "_QUORVANE_TIMESTAMP_PROBE"},
  };
  std::vector<xcb_intern_atom_cookie_t> ownCookies;
  for (const auto& [atom, name] : ownAtoms)
    ownCookies.push_back(xcb_intern_atom(mConnection, 0, static_cast<uint16_t>(std::strlen(name)), name));
  // Once a later request has its reply, the replies of the atoms are all in, so the library's
  // own (unbounded) reply calls below cannot block, and all the atoms cost one round trip.
  auto sync = xcb_get_input_focus(mConnection);
  if (!Wait<xcb_get_input_focus_reply_t>(sync.sequence, "GetInputFocus")) {
    std::free(ewmhCookies);
    outError = "the X server does not answer";
    return false;
  }
  if (!xcb_ewmh_init_atoms_replies(&mEwmh, ewmhCookies, nullptr)) {
    outError = "cannot intern the EWMH atoms";
    return false;
  }
  mEwmhReady = true;

  for (size_t i = 0; i < ownCookies.size(); ++i) {
    auto reply = Wait<xcb_intern_atom_reply_t>(ownCookies[i].sequence, ownAtoms[i].second);
    *ownAtoms[i].first = reply ? reply->atom : XCB_NONE;
  }
  if (!IsUsable()) {
    outError = "the X server went away";
    return false;
  }

  // Root property changes carry the client list, the active window and the work area.
  uint32_t rootMask = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_change_window_attributes(mConnection, Root(), XCB_CW_EVENT_MASK, &rootMask);

  mHelper = xcb_generate_id(mConnection);
  uint32_t helperMask = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_create_window(mConnection, XCB_COPY_FROM_PARENT, mHelper, Root(), -1, -1, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &helperMask);
  Flush();

  mNotifier = new QSocketNotifier(xcb_get_file_descriptor(mConnection), QSocketNotifier::Read);
  QObject::connect(mNotifier, &QSocketNotifier::activated, this, [this] { Dispatch(); });
  return true;
}

void X11Connection::Flush() {
  if (xcb_flush(mConnection) <= 0) NoteLost();
}

// Reads whatever the socket holds, keeping events aside for the next dispatch.
void X11Connection::ReadAvailable() {
  while (xcb_generic_event_t* event = xcb_poll_for_event(mConnection)) {
    NoteSupportedChange(event);
    mPending.push_back(event);
  }
  if (xcb_connection_has_error(mConnection)) NoteLost();
}

// A window manager that starts, or starts anew, announces what it supports again.
void X11Connection::NoteSupportedChange(const xcb_generic_event_t* inEvent) {
  if ((inEvent->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return;
  auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(inEvent);
  if (notify->window != Root() || notify->atom != mEwmh._NET_SUPPORTED) return;
  mSupported.reset();
  ++mSupportedChanges;
}

void* X11Connection::WaitRaw(unsigned int inSequence, const char* inWhat, uint8_t* outErrorCode) {
  if (mLost) return nullptr;
  Flush();
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kReplyTimeoutMs);
  for (;;) {
    ReadAvailable();
    if (mLost) return nullptr;
    void* reply = nullptr;
    xcb_generic_error_t* error = nullptr;
    if (xcb_poll_for_reply(mConnection, inSequence, &reply, &error)) {
      if (!mPending.empty()) ScheduleDispatch();
      if (error) {
        if (outErrorCode)
          *outErrorCode = error->error_code;
        else
          LogError(error, inWhat);
        std::free(error);
      }
      return reply;
    }
    int left = RemainingMs(deadline);
    if (left == 0) {
      xcb_discard_reply(mConnection, inSequence);
      qCWarning(lcDesktop, "X server did not answer %s within %d ms", inWhat, kReplyTimeoutMs);
      if (!mPending.empty()) ScheduleDispatch();
      return nullptr;
    }
    pollfd descriptor{xcb_get_file_descriptor(mConnection), POLLIN, 0};
    ::poll(&descriptor, 1, left);
  }
}

bool X11Connection::Check(std::span<const xcb_void_cookie_t> inCookies, const char* inWhat, uint8_t* outErrorCode) {
  if (mLost) return false;
  // Requests without reply have completed once a later one has its reply.
  auto sync = xcb_get_input_focus(mConnection);
  if (!Wait<xcb_get_input_focus_reply_t>(sync.sequence, inWhat)) return false;
  bool accepted = true;
  for (xcb_void_cookie_t cookie : inCookies) {
    void* reply = nullptr;
    xcb_generic_error_t* error = nullptr;
    if (!xcb_poll_for_reply(mConnection, cookie.sequence, &reply, &error)) {
      accepted = accepted && !mLost;
      continue;
    }
    std::free(reply);
    if (!error) continue;
    if (!outErrorCode)
      LogError(error, inWhat);
    else if (accepted)
      *outErrorCode = error->error_code;
    accepted = false;
    std::free(error);
  }
  return accepted;
}

void X11Connection::LogError(const xcb_generic_error_t* inError, const char* inWhat) {
  qCWarning(lcDesktop, "X error %u on %s (request %u.%u, resource 0x%x)", inError->error_code, inWhat,
            inError->major_code, inError->minor_code, inError->resource_id);
}

void X11Connection::ScheduleDispatch() {
  if (mDispatchScheduled) return;
  mDispatchScheduled = true;
  QMetaObject::invokeMethod(this, [this] {
    mDispatchScheduled = false;
    Dispatch();
  }, Qt::QueuedConnection);
}

void X11Connection::Dispatch() {
  if (mDispatching) return;
  mDispatching = true;
  for (;;) {
    if (mPending.empty()) ReadAvailable();
    if (mPending.empty()) break;
    xcb_generic_event_t* event = mPending.front();
    mPending.pop_front();
    if ((event->response_type & 0x7f) == 0) {
      LogError(reinterpret_cast<xcb_generic_error_t*>(event), "an earlier request");
    } else {
      NoteUserEvent(event);
      mEventObservers.Notify(event);
    }
    std::free(event);
  }
  mDispatching = false;
  if (mLost) NoteLost();
}

void X11Connection::NoteLost() {
  mLost = true;
  if (mNotifier) mNotifier->setEnabled(false);
  if (mLostReported) return;
  mLostReported = true;
  qCWarning(lcDesktop, "the X display was lost; carrying on without desktop access");
  // Told from the event loop, never from inside the call that noticed.
  QMetaObject::invokeMethod(this, [this] { mLostObservers.Notify(); }, Qt::QueuedConnection);
}

void X11Connection::NoteUserEvent(const xcb_generic_event_t* inEvent) {
  // Only what the server itself made: a synthetic event carries whatever time its sender chose.
  if (inEvent->response_type & 0x80) return;
  switch (inEvent->response_type) {
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE:
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
      // Key, button and motion events share their layout up to the time.
      mUserEventTime = reinterpret_cast<const xcb_key_press_event_t*>(inEvent)->time;
      break;
    default:
      break;
  }
}

xcb_timestamp_t X11Connection::UserEventTime() {
  return mUserEventTime != XCB_CURRENT_TIME ? mUserEventTime : ServerTime();
}

xcb_timestamp_t X11Connection::ServerTime() {
  if (mLost) return XCB_CURRENT_TIME;
  // Appending nothing to a property of our own window makes the server send a PropertyNotify
  // carrying its current time.
  xcb_change_property(mConnection, XCB_PROP_MODE_APPEND, mHelper, mAtoms.timestampProbe, XCB_ATOM_INTEGER, 32, 0,
                      nullptr);
  auto sync = xcb_get_input_focus(mConnection);
  if (!Wait<xcb_get_input_focus_reply_t>(sync.sequence, "timestamp")) return XCB_CURRENT_TIME;
  ReadAvailable();
  for (auto it = mPending.rbegin(); it != mPending.rend(); ++it) {
    xcb_generic_event_t* event = *it;
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) continue;
    auto* notify = reinterpret_cast<xcb_property_notify_event_t*>(event);
    if (notify->window == mHelper && notify->atom == mAtoms.timestampProbe) return notify->time;
  }
  return XCB_CURRENT_TIME;
}

bool X11Connection::WindowManagerSupports(xcb_atom_t inAtom) {
  if (!mSupported) {
    const unsigned changesBefore = mSupportedChanges;
    auto cookie = xcb_ewmh_get_supported(&mEwmh, mScreenNumber);
    auto reply = Wait<xcb_get_property_reply_t>(cookie.sequence, "_NET_SUPPORTED");
    if (!reply) return false;
    std::vector<xcb_atom_t> supported;
    if (reply->format == 32) {
      auto* atoms = static_cast<xcb_atom_t*>(xcb_get_property_value(reply.get()));
      supported.assign(atoms, atoms + xcb_get_property_value_length(reply.get()) / 4);
    }
    // A change read while waiting may be newer than the reply; then the list is read again next time.
    if (mSupportedChanges != changesBefore) return std::ranges::find(supported, inAtom) != supported.end();
    mSupported = std::move(supported);
  }
  return std::ranges::find(*mSupported, inAtom) != mSupported->end();
}

}  // namespace qvdesktop::x11
