// Another client that copies text: it takes the clipboard and answers TARGETS and UTF8_STRING
// from a thread of its own, as another program would while a reader waits for it.
//
// As the owner it also sees, at the X server, when a reader has taken the text: the reader asks
// for UTF8_STRING, the owner puts the text into the reader's property, and the reader deletes
// that property once it has read it (PropertyNotify, Delete). That moment looks the same for
// every reader, in whatever process it runs, which is why the benchmarks compare readers by it.
#pragma once

#include <xcb/xcb.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/XServerFloor.h"

namespace qvbench {

class CopyingClient : public XServerClient {
 public:
  CopyingClient();
  ~CopyingClient();

  // Takes the clipboard with inText; what readers took of the previous copy is forgotten.
  // Returns the moment just before the request went to the server.
  Clock::time_point Copy(const std::string& inText);

  // When a reader first took the text of the current copy, if one has.
  std::optional<Clock::time_point> Taken();
  // How many requests (any target) readers made since the last Copy.
  int RequestsSinceCopy();
  // Called on the client's thread, with the client locked, when a reader first took the current
  // text; once OnTaken returns, the previous callback is no longer running.
  void OnTaken(std::function<void()> inTaken);
  // When a reader last asked for anything.
  Clock::time_point LastRequest();

 private:
  void Serve();
  void Answer(const xcb_selection_request_event_t* inRequest);
  void PropertyChanged(const xcb_property_notify_event_t* inEvent);
  xcb_atom_t Atom(const char* inName);

  xcb_window_t mWindow = XCB_NONE;
  xcb_atom_t mClipboard = XCB_NONE, mTargets = XCB_NONE, mUTF8 = XCB_NONE;

  std::mutex mMutex;
  std::string mText;
  uint64_t mGeneration = 0;
  // The text handed out and not yet taken: the reader's window and property, and its copy.
  struct Pending {
    xcb_window_t requestor;
    xcb_atom_t property;
    uint64_t generation;
  };
  std::vector<Pending> mPending;
  std::optional<Clock::time_point> mTaken;
  Clock::time_point mLastRequest;
  int mRequests = 0;
  std::function<void()> mOnTaken;

  std::atomic<bool> mStop{false};
  std::thread mServer;
};

}  // namespace qvbench
