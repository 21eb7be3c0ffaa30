#include "desktop/x11/X11Clipboard.h"

#include <poll.h>
#include <xcb/xfixes.h>

#include <QSocketNotifier>
#include <QTimer>
#include <cstdlib>
#include <cstring>

#include "desktop/SafeCall.h"

namespace qvdesktop::x11 {

namespace {

template <class T>
struct Freed {
  T* pointer;
  explicit Freed(T* inPointer) : pointer(inPointer) {}
  ~Freed() { std::free(pointer); }
  Freed(const Freed&) = delete;
  Freed& operator=(const Freed&) = delete;
  T* operator->() const { return pointer; }
  explicit operator bool() const { return pointer != nullptr; }
};

uint8_t EventType(const xcb_generic_event_t* inEvent) { return inEvent->response_type & 0x7F; }

int RemainingMs(std::chrono::steady_clock::time_point inDeadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(inDeadline - std::chrono::steady_clock::now());
  return left.count() < 0 ? 0 : int(left.count());
}

}  // namespace

struct X11Clipboard::Transfer {
  xcb_window_t requestor;
  xcb_atom_t property;
  xcb_atom_t type;
  QByteArray bytes;
  qsizetype offset = 0;
  Clock::time_point lastProgress;
};

std::unique_ptr<X11Clipboard> X11Clipboard::Connect(const std::string& inDisplay, std::string& outError) {
  std::unique_ptr<X11Clipboard> clipboard(new X11Clipboard);
  if (!clipboard->Initialise(inDisplay, outError)) return nullptr;
  return clipboard;
}

bool X11Clipboard::Initialise(const std::string& inDisplay, std::string& outError) {
  int screenNumber = 0;
  mConnection = xcb_connect(inDisplay.empty() ? nullptr : inDisplay.c_str(), &screenNumber);
  if (!mConnection || xcb_connection_has_error(mConnection)) {
    outError = "cannot open the display for the clipboard";
    return false;
  }
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(mConnection));
  for (int i = 0; i < screenNumber && screens.rem; ++i) xcb_screen_next(&screens);
  if (!screens.rem) {
    outError = "no such screen";
    return false;
  }
  const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(mConnection, &xcb_xfixes_id);
  if (!xfixes || !xfixes->present) {
    outError = "the X server has no XFixes extension: clipboard changes cannot be followed";
    return false;
  }
  mXFixesEvent = xfixes->first_event;
  Freed<xcb_xfixes_query_version_reply_t> version(
      xcb_xfixes_query_version_reply(mConnection, xcb_xfixes_query_version(mConnection, 5, 0), nullptr));
  if (!version) {
    outError = "XFixes does not answer";
    return false;
  }

  mWindow = xcb_generate_id(mConnection);
  const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_create_window(mConnection, XCB_COPY_FROM_PARENT, mWindow, screens.data->root, -1, -1, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
  xcb_xfixes_select_selection_input(mConnection, mWindow, Atom("CLIPBOARD"),
                                    XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                        XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                        XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
  // Property data a single request may carry, with room for the request's own fields.
  const uint32_t maximum = xcb_get_maximum_request_length(mConnection) * 4;
  mMaxChunk = maximum > 4096 ? std::min<uint32_t>(maximum - 1024, 1 << 20) : 65536;
  xcb_flush(mConnection);

  mNotifier = new QSocketNotifier(xcb_get_file_descriptor(mConnection), QSocketNotifier::Read, this);
  QObject::connect(mNotifier, &QSocketNotifier::activated, this, [this] { DispatchPending(); });
  return true;
}

X11Clipboard::~X11Clipboard() {
  for (xcb_generic_event_t* event : mKept) std::free(event);
  if (mConnection) xcb_disconnect(mConnection);
}

Subscription X11Clipboard::ObserveChanges(std::function<void()> inChanged) { return mObservers.Add(std::move(inChanged)); }

xcb_atom_t X11Clipboard::Atom(const std::string& inName) {
  auto found = mAtoms.find(inName);
  if (found != mAtoms.end()) return found->second;
  Freed<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
      mConnection, xcb_intern_atom(mConnection, 0, uint16_t(inName.size()), inName.data()), nullptr));
  const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
  if (atom != XCB_NONE) {
    mAtoms[inName] = atom;
    mNames[atom] = inName;
  }
  return atom;
}

std::string X11Clipboard::AtomName(xcb_atom_t inAtom) {
  auto found = mNames.find(inAtom);
  if (found != mNames.end()) return found->second;
  Freed<xcb_get_atom_name_reply_t> reply(
      xcb_get_atom_name_reply(mConnection, xcb_get_atom_name(mConnection, inAtom), nullptr));
  if (!reply) return {};
  std::string name(xcb_get_atom_name_name(reply.pointer), size_t(xcb_get_atom_name_name_length(reply.pointer)));
  mNames[inAtom] = name;
  mAtoms[name] = inAtom;
  return name;
}

xcb_generic_event_t* X11Clipboard::WaitFor(const std::function<bool(const xcb_generic_event_t*)>& inMatch,
                                           Clock::time_point inDeadline, bool inServe) {
  for (auto it = mKept.begin(); it != mKept.end(); ++it) {
    if (inMatch(*it)) {
      xcb_generic_event_t* event = *it;
      mKept.erase(it);
      return event;
    }
  }
  xcb_flush(mConnection);
  for (;;) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(mConnection)) {
      if (inMatch(event)) return event;
      const uint8_t type = EventType(event);
      if (inServe && (type == XCB_SELECTION_REQUEST || type == XCB_PROPERTY_NOTIFY)) {
        Handle(event);
        std::free(event);
        xcb_flush(mConnection);
      } else {
        mKept.push_back(event);
      }
    }
    if (xcb_connection_has_error(mConnection)) return nullptr;
    const int remaining = RemainingMs(inDeadline);
    if (remaining <= 0) return nullptr;
    pollfd descriptor{xcb_get_file_descriptor(mConnection), POLLIN, 0};
    ::poll(&descriptor, 1, remaining);
  }
}

void X11Clipboard::DispatchPending() {
  std::deque<xcb_generic_event_t*> kept;
  kept.swap(mKept);
  for (xcb_generic_event_t* event : kept) {
    Handle(event);
    std::free(event);
  }
  while (xcb_generic_event_t* event = xcb_poll_for_event(mConnection)) {
    Handle(event);
    std::free(event);
  }
  xcb_flush(mConnection);
}

void X11Clipboard::Handle(xcb_generic_event_t* inEvent) {
  const uint8_t type = EventType(inEvent);
  if (type == mXFixesEvent + XCB_XFIXES_SELECTION_NOTIFY) {
    HandleOwnerChange(inEvent);
  } else if (type == XCB_SELECTION_REQUEST) {
    Serve(reinterpret_cast<const xcb_selection_request_event_t*>(inEvent));
  } else if (type == XCB_SELECTION_CLEAR) {
    mOwned = false;
    mServed.clear();
    mTransfers.clear();
  } else if (type == XCB_PROPERTY_NOTIFY) {
    ContinueTransfer(reinterpret_cast<const xcb_property_notify_event_t*>(inEvent));
  }
  // Late answers to reads that timed out, and anything else, are dropped.
}

void X11Clipboard::HandleOwnerChange(const xcb_generic_event_t* inEvent) {
  const auto* change = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(inEvent);
  // This process's own take was counted when it was made.
  if (change->subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER && change->owner == mWindow &&
      change->selection_timestamp == mOwnTime)
    return;
  if (change->owner != mWindow) {
    mOwned = false;
    mServed.clear();
  }
  ++mChangeCount;
  mObservers.Notify();
}

void X11Clipboard::ScheduleDispatch() {
  if (mDispatchScheduled) return;
  mDispatchScheduled = true;
  QTimer::singleShot(0, this, [this] {
    mDispatchScheduled = false;
    DispatchPending();
  });
}

void X11Clipboard::NotifyObserversLater() {
  QTimer::singleShot(0, this, [this] { mObservers.Notify(); });
}

std::optional<QByteArray> X11Clipboard::Convert(xcb_atom_t inTarget, xcb_atom_t* outType) {
  if (mReadAt != mChangeCount) {
    mReadAt = mChangeCount;
    mReadSpent = std::chrono::milliseconds(0);
  }
  if (mReadSpent.count() > kChangeReadBudgetMs) {
    if (mUnresponsiveAt != mChangeCount)
      qCWarning(lcDesktop, "reading the clipboard took longer than %d ms: the rest of it is left out", kChangeReadBudgetMs);
    mUnresponsiveAt = mChangeCount;
    return std::nullopt;
  }
  const Clock::time_point started = Clock::now();
  struct Spent {
    X11Clipboard& clipboard;
    Clock::time_point started;
    ~Spent() {
      clipboard.mReadSpent += std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
      clipboard.ScheduleDispatch();
    }
  } spent{*this, started};
  const xcb_atom_t clipboard = Atom("CLIPBOARD");
  const xcb_atom_t property = Atom("QV_CLIPBOARD_READ");
  if (inTarget == XCB_NONE || property == XCB_NONE) return std::nullopt;
  xcb_delete_property(mConnection, mWindow, property);
  xcb_convert_selection(mConnection, mWindow, clipboard, inTarget, property, XCB_CURRENT_TIME);
  xcb_generic_event_t* answer = WaitFor(
      [&](const xcb_generic_event_t* inEvent) {
        if (EventType(inEvent) != XCB_SELECTION_NOTIFY) return false;
        const auto* notify = reinterpret_cast<const xcb_selection_notify_event_t*>(inEvent);
        return notify->requestor == mWindow && notify->selection == clipboard && notify->target == inTarget;
      },
      Clock::now() + std::chrono::milliseconds(kStepTimeoutMs), false);
  if (!answer) {
    mUnresponsiveAt = mChangeCount;
    qCWarning(lcDesktop, "the clipboard's owner did not answer for %s in time", AtomName(inTarget).c_str());
    return std::nullopt;
  }
  const xcb_atom_t answered = reinterpret_cast<const xcb_selection_notify_event_t*>(answer)->property;
  std::free(answer);
  if (answered == XCB_NONE) return std::nullopt;  // refused

  Freed<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      mConnection, xcb_get_property(mConnection, 1, mWindow, property, XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4),
      nullptr));
  if (!reply || reply->type == XCB_NONE) return std::nullopt;
  if (reply->type != Atom("INCR")) {
    if (outType) *outType = reply->type;
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.pointer)),
                      xcb_get_property_value_length(reply.pointer));
  }

  // Incremental: the deletion above asked for the first part; each part comes as a new value,
  // an empty one ends it.
  QByteArray bytes;
  const Clock::time_point transferDeadline = Clock::now() + std::chrono::milliseconds(kTransferTimeoutMs);
  for (auto it = mKept.begin(); it != mKept.end();) {
    const bool stale = EventType(*it) == XCB_PROPERTY_NOTIFY &&
                       reinterpret_cast<const xcb_property_notify_event_t*>(*it)->atom == property;
    if (stale) {
      std::free(*it);
      it = mKept.erase(it);
    } else {
      ++it;
    }
  }
  for (;;) {
    const Clock::time_point deadline =
        std::min(transferDeadline, Clock::now() + std::chrono::milliseconds(kStepTimeoutMs));
    xcb_generic_event_t* part = WaitFor(
        [&](const xcb_generic_event_t* inEvent) {
          if (EventType(inEvent) != XCB_PROPERTY_NOTIFY) return false;
          const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(inEvent);
          return notify->window == mWindow && notify->atom == property && notify->state == XCB_PROPERTY_NEW_VALUE;
        },
        deadline, false);
    if (!part) {
      mUnresponsiveAt = mChangeCount;
      qCWarning(lcDesktop, "an incremental clipboard transfer of %s stalled after %lld bytes",
                AtomName(inTarget).c_str(), static_cast<long long>(bytes.size()));
      return std::nullopt;
    }
    std::free(part);
    Freed<xcb_get_property_reply_t> chunk(xcb_get_property_reply(
        mConnection, xcb_get_property(mConnection, 1, mWindow, property, XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4),
        nullptr));
    if (!chunk) return std::nullopt;
    if (chunk->type == XCB_NONE) continue;  // a notice from before this part
    const int length = xcb_get_property_value_length(chunk.pointer);
    if (length == 0) {
      if (outType) *outType = chunk->type;
      return bytes;
    }
    if (bytes.size() + length > kMaxTargetBytes) {
      qCWarning(lcDesktop, "a clipboard target of more than %lld bytes is left out", static_cast<long long>(kMaxTargetBytes));
      return std::nullopt;
    }
    bytes.append(static_cast<const char*>(xcb_get_property_value(chunk.pointer)), length);
  }
}

std::vector<std::string> X11Clipboard::Targets() {
  DispatchPending();
  if (mOwned) {
    std::vector<std::string> names = {"TARGETS", "TIMESTAMP", "MULTIPLE"};
    for (const ClipboardTarget& target : mServed) names.push_back(target.name);
    return names;
  }
  if (mUnresponsiveAt == mChangeCount) return {};
  Freed<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
      mConnection, xcb_get_selection_owner(mConnection, Atom("CLIPBOARD")), nullptr));
  if (!owner || owner->owner == XCB_NONE) return {};
  std::optional<QByteArray> list = Convert(Atom("TARGETS"), nullptr);
  if (!list) return {};
  const auto* atoms = reinterpret_cast<const xcb_atom_t*>(list->constData());
  const size_t count = size_t(list->size()) / sizeof(xcb_atom_t);
  // All names in one round trip.
  std::vector<xcb_get_atom_name_cookie_t> cookies;
  std::vector<xcb_atom_t> unknown;
  for (size_t i = 0; i < count; ++i)
    if (atoms[i] != XCB_NONE && !mNames.count(atoms[i])) {
      unknown.push_back(atoms[i]);
      cookies.push_back(xcb_get_atom_name(mConnection, atoms[i]));
    }
  for (size_t i = 0; i < cookies.size(); ++i) {
    Freed<xcb_get_atom_name_reply_t> reply(xcb_get_atom_name_reply(mConnection, cookies[i], nullptr));
    if (!reply) continue;
    std::string name(xcb_get_atom_name_name(reply.pointer), size_t(xcb_get_atom_name_name_length(reply.pointer)));
    mNames[unknown[i]] = name;
    mAtoms[name] = unknown[i];
  }
  std::vector<std::string> names;
  for (size_t i = 0; i < count; ++i) {
    auto found = mNames.find(atoms[i]);
    if (found != mNames.end() && std::find(names.begin(), names.end(), found->second) == names.end())
      names.push_back(found->second);
  }
  return names;
}

std::optional<QByteArray> X11Clipboard::Read(const std::string& inTarget) {
  DispatchPending();
  if (mOwned) {
    for (const ClipboardTarget& target : mServed)
      if (target.name == inTarget) return target.bytes;
    return std::nullopt;
  }
  if (mUnresponsiveAt == mChangeCount) return std::nullopt;
  return Convert(Atom(inTarget), nullptr);
}

xcb_timestamp_t X11Clipboard::ServerTime() {
  const xcb_atom_t probe = Atom("QV_CLIPBOARD_TIME");
  xcb_change_property(mConnection, XCB_PROP_MODE_APPEND, mWindow, probe, XCB_ATOM_STRING, 8, 0, nullptr);
  xcb_generic_event_t* event = WaitFor(
      [&](const xcb_generic_event_t* inEvent) {
        if (EventType(inEvent) != XCB_PROPERTY_NOTIFY) return false;
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(inEvent);
        return notify->window == mWindow && notify->atom == probe;
      },
      Clock::now() + std::chrono::milliseconds(kStepTimeoutMs), false);
  if (!event) return XCB_CURRENT_TIME;
  const xcb_timestamp_t time = reinterpret_cast<const xcb_property_notify_event_t*>(event)->time;
  std::free(event);
  return time;
}

bool X11Clipboard::Own(std::vector<ClipboardTarget> inTargets) {
  const xcb_atom_t clipboard = Atom("CLIPBOARD");
  for (const ClipboardTarget& target : inTargets) Atom(target.name);
  const xcb_timestamp_t time = ServerTime();
  xcb_set_selection_owner(mConnection, mWindow, clipboard, time);
  Freed<xcb_get_selection_owner_reply_t> owner(
      xcb_get_selection_owner_reply(mConnection, xcb_get_selection_owner(mConnection, clipboard), nullptr));
  if (!owner || owner->owner != mWindow) {
    qCWarning(lcDesktop, "the clipboard could not be taken");
    return false;
  }
  mOwned = true;
  mOwnTime = time;
  mServed = std::move(inTargets);
  mServedCount = 0;
  mTransfers.clear();
  ++mChangeCount;
  NotifyObserversLater();
  ScheduleDispatch();
  return true;
}

bool X11Clipboard::ServeTarget(xcb_window_t inRequestor, xcb_atom_t inTarget, xcb_atom_t inProperty) {
  const std::string name = AtomName(inTarget);
  if (name == "TARGETS") {
    std::vector<xcb_atom_t> atoms = {Atom("TARGETS"), Atom("TIMESTAMP"), Atom("MULTIPLE")};
    for (const ClipboardTarget& target : mServed) atoms.push_back(Atom(target.name));
    xcb_change_property(mConnection, XCB_PROP_MODE_REPLACE, inRequestor, inProperty, XCB_ATOM_ATOM, 32,
                        uint32_t(atoms.size()), atoms.data());
    return true;
  }
  if (name == "TIMESTAMP") {
    xcb_change_property(mConnection, XCB_PROP_MODE_REPLACE, inRequestor, inProperty, XCB_ATOM_INTEGER, 32, 1, &mOwnTime);
    return true;
  }
  for (const ClipboardTarget& target : mServed) {
    if (target.name != name) continue;
    ++mServedCount;
    if (target.bytes.size() <= qsizetype(mMaxChunk)) {
      xcb_change_property(mConnection, XCB_PROP_MODE_REPLACE, inRequestor, inProperty, inTarget, 8,
                          uint32_t(target.bytes.size()), target.bytes.constData());
      return true;
    }
    // Too large for one request: announce the size, then a part each time the requestor has
    // taken the previous one (deleted the property).
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(mConnection, inRequestor, XCB_CW_EVENT_MASK, &events);
    const uint32_t size = uint32_t(std::min<qsizetype>(target.bytes.size(), UINT32_MAX));
    xcb_change_property(mConnection, XCB_PROP_MODE_REPLACE, inRequestor, inProperty, Atom("INCR"), 32, 1, &size);
    // A requestor that never takes its parts is given up on; a few stalled ones at a time at most.
    if (mTransfers.size() >= 8) mTransfers.erase(mTransfers.begin());
    mTransfers.push_back(std::make_unique<Transfer>(Transfer{inRequestor, inProperty, inTarget, target.bytes, 0, Clock::now()}));
    return true;
  }
  return false;
}

void X11Clipboard::Serve(const xcb_selection_request_event_t* inRequest) {
  xcb_selection_notify_event_t notify{};
  notify.response_type = XCB_SELECTION_NOTIFY;
  notify.time = inRequest->time;
  notify.requestor = inRequest->requestor;
  notify.selection = inRequest->selection;
  notify.target = inRequest->target;
  notify.property = XCB_NONE;
  // Obsolete clients name no property: the target stands for it.
  const xcb_atom_t property = inRequest->property == XCB_NONE ? inRequest->target : inRequest->property;
  const bool ours = mOwned && inRequest->owner == mWindow && inRequest->selection == Atom("CLIPBOARD") &&
                    (inRequest->time == XCB_CURRENT_TIME || inRequest->time >= mOwnTime);
  if (ours) {
    if (inRequest->target == Atom("MULTIPLE")) {
      Freed<xcb_get_property_reply_t> pairs(xcb_get_property_reply(
          mConnection,
          xcb_get_property(mConnection, 0, inRequest->requestor, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr));
      if (pairs && pairs->format == 32) {
        std::vector<xcb_atom_t> list(static_cast<const xcb_atom_t*>(xcb_get_property_value(pairs.pointer)),
                                     static_cast<const xcb_atom_t*>(xcb_get_property_value(pairs.pointer)) +
                                         xcb_get_property_value_length(pairs.pointer) / 4);
        for (size_t i = 0; i + 1 < list.size(); i += 2)
          if (list[i + 1] == XCB_NONE || !ServeTarget(inRequest->requestor, list[i], list[i + 1])) list[i + 1] = XCB_NONE;
        xcb_change_property(mConnection, XCB_PROP_MODE_REPLACE, inRequest->requestor, property, pairs->type, 32,
                            uint32_t(list.size()), list.data());
        notify.property = property;
      }
    } else if (ServeTarget(inRequest->requestor, inRequest->target, property)) {
      notify.property = property;
    }
  }
  xcb_send_event(mConnection, 0, inRequest->requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&notify));
  xcb_flush(mConnection);
  ScheduleDispatch();
}

void X11Clipboard::ContinueTransfer(const xcb_property_notify_event_t* inEvent) {
  if (inEvent->state != XCB_PROPERTY_DELETE) return;
  for (auto it = mTransfers.begin(); it != mTransfers.end(); ++it) {
    Transfer& transfer = **it;
    if (transfer.requestor != inEvent->window || transfer.property != inEvent->atom) continue;
    const qsizetype length = std::min<qsizetype>(transfer.bytes.size() - transfer.offset, mMaxChunk);
    xcb_change_property(mConnection, XCB_PROP_MODE_REPLACE, transfer.requestor, transfer.property, transfer.type, 8,
                        uint32_t(length), transfer.bytes.constData() + transfer.offset);
    transfer.offset += length;
    transfer.lastProgress = Clock::now();
    // The empty part that ends the transfer has gone out.
    if (length == 0) {
      const uint32_t none = XCB_EVENT_MASK_NO_EVENT;
      xcb_change_window_attributes(mConnection, transfer.requestor, XCB_CW_EVENT_MASK, &none);
      mTransfers.erase(it);
    }
    xcb_flush(mConnection);
    return;
  }
}

bool X11Clipboard::HandOverToManager(double inTimeout) {
  DispatchPending();
  ScheduleDispatch();
  if (!mOwned) return false;
  const xcb_atom_t manager = Atom("CLIPBOARD_MANAGER");
  const xcb_atom_t saveTargets = Atom("SAVE_TARGETS");
  Freed<xcb_get_selection_owner_reply_t> owner(
      xcb_get_selection_owner_reply(mConnection, xcb_get_selection_owner(mConnection, manager), nullptr));
  if (!owner || owner->owner == XCB_NONE) return false;
  const xcb_atom_t property = Atom("QV_CLIPBOARD_SAVE");
  // No list of targets in the property: the manager saves every target.
  xcb_delete_property(mConnection, mWindow, property);
  xcb_convert_selection(mConnection, mWindow, manager, saveTargets, property, mOwnTime);
  xcb_generic_event_t* answer = WaitFor(
      [&](const xcb_generic_event_t* inEvent) {
        if (EventType(inEvent) != XCB_SELECTION_NOTIFY) return false;
        const auto* notify = reinterpret_cast<const xcb_selection_notify_event_t*>(inEvent);
        return notify->requestor == mWindow && notify->selection == manager && notify->target == saveTargets;
      },
      Clock::now() + std::chrono::milliseconds(int(inTimeout * 1000)), true);
  if (!answer) {
    qCWarning(lcDesktop, "the clipboard manager did not take the clipboard over in time");
    return false;
  }
  const bool saved = reinterpret_cast<const xcb_selection_notify_event_t*>(answer)->property != XCB_NONE;
  std::free(answer);
  return saved;
}

}  // namespace qvdesktop::x11
