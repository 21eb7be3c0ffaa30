// The CLIPBOARD selection through xcb, on a connection of its own so that its bounded waits for
// another client never hold up the rest of the backend. XFixes reports every change of owner
// (no polling); reads convert one target at a time with short time-outs, large transfers (INCR)
// included, and an owner that let one read time out is not asked again until the clipboard
// changes. While the engine owns the selection it serves its targets from the event loop, large
// ones incrementally, and at quit it can hand them to a clipboard manager (SAVE_TARGETS).
#pragma once

#include <xcb/xcb.h>

#include <QObject>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "desktop/Clipboard.h"

class QSocketNotifier;

namespace qvdesktop::x11 {

class X11Clipboard : public QObject, public Clipboard {
 public:
  // How long one answer of the owner may take: the target list, one conversion, each part of an
  // incremental transfer.
  static constexpr int kStepTimeoutMs = 500;
  // How long one whole incremental transfer may take.
  static constexpr int kTransferTimeoutMs = 3000;
  // How long all reads of one clipboard together may take: an owner that answers slowly for
  // each of a hundred targets is given up on after that, as one that does not answer at all.
  static constexpr int kChangeReadBudgetMs = 3000;
  // The most one target may hold.
  static constexpr qsizetype kMaxTargetBytes = 256 * 1024 * 1024;

  // inDisplay "" means $DISPLAY. nullptr with outError when the display or XFixes is missing.
  static std::unique_ptr<X11Clipboard> Connect(const std::string& inDisplay, std::string& outError);
  ~X11Clipboard() override;

  uint64_t ChangeCount() override { return mChangeCount; }
  Subscription ObserveChanges(std::function<void()> inChanged) override;
  std::vector<std::string> Targets() override;
  std::optional<QByteArray> Read(const std::string& inTarget) override;
  bool Own(std::vector<ClipboardTarget> inTargets) override;
  bool OwnedBySelf() override { return mOwned; }
  uint64_t ServedCount() override { return mServedCount; }
  bool HandOverToManager(double inTimeout) override;

 private:
  struct Transfer;  // an incremental transfer to another client
  using Clock = std::chrono::steady_clock;

  X11Clipboard() = default;
  bool Initialise(const std::string& inDisplay, std::string& outError);
  xcb_atom_t Atom(const std::string& inName);
  std::string AtomName(xcb_atom_t inAtom);
  // Waits until an event satisfies inMatch or the deadline passes; other events are kept for
  // the event loop, or handled at once when inServe (so that serving goes on while waiting).
  xcb_generic_event_t* WaitFor(const std::function<bool(const xcb_generic_event_t*)>& inMatch,
                               Clock::time_point inDeadline, bool inServe);
  void DispatchPending();
  void Handle(xcb_generic_event_t* inEvent);
  void HandleOwnerChange(const xcb_generic_event_t* inEvent);
  void Serve(const xcb_selection_request_event_t* inRequest);
  bool ServeTarget(xcb_window_t inRequestor, xcb_atom_t inTarget, xcb_atom_t inProperty);
  void ContinueTransfer(const xcb_property_notify_event_t* inEvent);
  std::optional<QByteArray> Convert(xcb_atom_t inTarget, xcb_atom_t* outType);
  xcb_timestamp_t ServerTime();
  void NotifyObserversLater();
  // Events that a wait for a reply read from the socket sit in xcb's queue, where the socket
  // notifier does not see them: after every exchange with the server they are handled from the
  // event loop (a zero timer, only after activity, so a resting clipboard wakes nothing).
  void ScheduleDispatch();

  xcb_connection_t* mConnection = nullptr;
  xcb_window_t mWindow = XCB_NONE;
  uint8_t mXFixesEvent = 0;
  QSocketNotifier* mNotifier = nullptr;
  bool mDispatchScheduled = false;
  std::deque<xcb_generic_event_t*> mKept;
  std::map<std::string, xcb_atom_t> mAtoms;
  std::map<xcb_atom_t, std::string> mNames;
  uint32_t mMaxChunk = 65536;

  uint64_t mChangeCount = 0;
  bool mOwned = false;
  xcb_timestamp_t mOwnTime = 0;
  std::vector<ClipboardTarget> mServed;
  uint64_t mServedCount = 0;
  std::vector<std::unique_ptr<Transfer>> mTransfers;
  // The change count at which the owner last let a read time out.
  std::optional<uint64_t> mUnresponsiveAt;
  // The time spent reading the clipboard of change mReadAt.
  uint64_t mReadAt = 0;
  std::chrono::milliseconds mReadSpent{0};
  ObserverList<> mObservers;
};

}  // namespace qvdesktop::x11
