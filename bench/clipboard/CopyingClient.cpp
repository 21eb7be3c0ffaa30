#include "clipboard/CopyingClient.h"

#include <poll.h>

#include <cstdlib>
#include <cstring>
#include <utility>

namespace qvbench {

CopyingClient::CopyingClient() {
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(mConnection)).data;
  mWindow = xcb_generate_id(mConnection);
  xcb_create_window(mConnection, XCB_COPY_FROM_PARENT, mWindow, screen->root, 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
  mClipboard = Atom("CLIPBOARD");
  mTargets = Atom("TARGETS");
  mUTF8 = Atom("UTF8_STRING");
  mLastRequest = Clock::now();
  mServer = std::thread([this] {
    while (!mStop) {
      pollfd descriptor{xcb_get_file_descriptor(mConnection), POLLIN, 0};
      ::poll(&descriptor, 1, 20);
      Serve();
    }
  });
}

CopyingClient::~CopyingClient() {
  mStop = true;
  mServer.join();
}

Clock::time_point CopyingClient::Copy(const std::string& inText) {
  {
    std::lock_guard<std::mutex> lock(mMutex);
    mText = inText;
    ++mGeneration;
    mTaken.reset();
    mRequests = 0;
  }
  const Clock::time_point start = Clock::now();
  xcb_set_selection_owner(mConnection, mWindow, mClipboard, XCB_CURRENT_TIME);
  xcb_flush(mConnection);
  return start;
}

std::optional<Clock::time_point> CopyingClient::Taken() {
  std::lock_guard<std::mutex> lock(mMutex);
  return mTaken;
}

int CopyingClient::RequestsSinceCopy() {
  std::lock_guard<std::mutex> lock(mMutex);
  return mRequests;
}

void CopyingClient::OnTaken(std::function<void()> inTaken) {
  std::lock_guard<std::mutex> lock(mMutex);
  mOnTaken = std::move(inTaken);
}

Clock::time_point CopyingClient::LastRequest() {
  std::lock_guard<std::mutex> lock(mMutex);
  return mLastRequest;
}

void CopyingClient::Serve() {
  std::lock_guard<std::mutex> lock(mMutex);
  while (xcb_generic_event_t* event = xcb_poll_for_event(mConnection)) {
    const uint8_t type = event->response_type & 0x7F;
    if (type == XCB_SELECTION_REQUEST) {
      Answer(reinterpret_cast<const xcb_selection_request_event_t*>(event));
    } else if (type == XCB_PROPERTY_NOTIFY) {
      const bool before = mTaken.has_value();
      PropertyChanged(reinterpret_cast<const xcb_property_notify_event_t*>(event));
      if (!before && mTaken && mOnTaken) mOnTaken();
    }
    free(event);
  }
}

void CopyingClient::Answer(const xcb_selection_request_event_t* inRequest) {
  mLastRequest = Clock::now();
  ++mRequests;
  xcb_selection_notify_event_t notify{};
  notify.response_type = XCB_SELECTION_NOTIFY;
  notify.time = inRequest->time;
  notify.requestor = inRequest->requestor;
  notify.selection = inRequest->selection;
  notify.target = inRequest->target;
  notify.property = inRequest->property;
  if (inRequest->target == mTargets) {
    const xcb_atom_t atoms[] = {mTargets, mUTF8};
    xcb_change_property(mConnection, XCB_PROP_MODE_REPLACE, inRequest->requestor, inRequest->property, XCB_ATOM_ATOM,
                        32, 2, atoms);
  } else if (inRequest->target == mUTF8 && inRequest->property != XCB_NONE) {
    // Watching the reader's window before the text goes out: it cannot delete the property
    // before it has the notify, which the server sends after this.
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(mConnection, inRequest->requestor, XCB_CW_EVENT_MASK, &mask);
    mPending.push_back({inRequest->requestor, inRequest->property, mGeneration});
    xcb_change_property(mConnection, XCB_PROP_MODE_REPLACE, inRequest->requestor, inRequest->property, mUTF8, 8,
                        uint32_t(mText.size()), mText.data());
  } else {
    notify.property = XCB_NONE;
  }
  xcb_send_event(mConnection, 0, inRequest->requestor, 0, reinterpret_cast<const char*>(&notify));
  xcb_flush(mConnection);
}

void CopyingClient::PropertyChanged(const xcb_property_notify_event_t* inEvent) {
  if (inEvent->state != XCB_PROPERTY_DELETE) return;
  for (auto it = mPending.begin(); it != mPending.end(); ++it) {
    if (it->requestor != inEvent->window || it->property != inEvent->atom) continue;
    if (it->generation == mGeneration && !mTaken) mTaken = Clock::now();
    mPending.erase(it);
    return;
  }
}

xcb_atom_t CopyingClient::Atom(const char* inName) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(mConnection, xcb_intern_atom(mConnection, 0, uint16_t(strlen(inName)), inName), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
  free(reply);
  return atom;
}

}  // namespace qvbench
