#include "desktop/x11/EwmhWindowCache.h"

#include <algorithm>
#include <set>

#include "desktop/x11/EwmhProperties.h"

namespace qvdesktop::x11 {

EwmhWindowCache::EwmhWindowCache(X11Connection& inConnection) : mConnection(inConnection) {
  mEventSubscription = mConnection.ObserveEvents([this](const xcb_generic_event_t* e) { HandleEvent(e); });
  std::vector<WindowEvent> ignored;  // nobody listens yet
  ReadClientList(ignored);
  ReadStacking(ignored);
  ReadActive(ignored);
  mManagesClientWindows = ReadManagesClientWindows(mConnection);
}

std::vector<WindowInfo> EwmhWindowCache::Windows() const {
  std::vector<WindowInfo> out;
  if (!IsUsable()) return out;
  out.reserve(mWindows.size());
  std::set<WindowId> placed;
  for (auto it = mStacking.rbegin(); it != mStacking.rend(); ++it) {
    auto found = mWindows.find(*it);
    if (found != mWindows.end() && placed.insert(*it).second) out.push_back(found->second);
  }
  for (WindowId id : mClientList) {
    auto found = mWindows.find(id);
    if (found != mWindows.end() && placed.insert(id).second) out.push_back(found->second);
  }
  return out;
}

std::optional<WindowInfo> EwmhWindowCache::Window(WindowId inWindow) const {
  if (!IsUsable()) return std::nullopt;
  auto found = mWindows.find(inWindow);
  if (found == mWindows.end()) return std::nullopt;
  return found->second;
}

ProcessIdentity EwmhWindowCache::ProcessOf(WindowId inWindow) const {
  auto found = mWindows.find(inWindow);
  return found == mWindows.end() ? ProcessIdentity{} : found->second.process;
}

std::optional<Rect> EwmhWindowCache::Frame(WindowId inWindow) {
  if (!Contains(inWindow)) return std::nullopt;
  return QueryFrame(mConnection, inWindow);
}

std::vector<WindowIcon> EwmhWindowCache::Icons(WindowId inWindow) {
  if (!Contains(inWindow)) return {};
  return QueryIcons(mConnection, inWindow);
}

void EwmhWindowCache::HandleEvent(const xcb_generic_event_t* inEvent) {
  if ((inEvent->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return;
  auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(inEvent);
  const xcb_ewmh_connection_t& e = mConnection.Ewmh();

  std::vector<WindowEvent> events;
  if (notify->window == mConnection.Root()) {
    if (notify->atom == e._NET_CLIENT_LIST) ReadClientList(events);
    else if (notify->atom == e._NET_CLIENT_LIST_STACKING) ReadStacking(events);
    else if (notify->atom == e._NET_ACTIVE_WINDOW) ReadActive(events);
    else if (notify->atom == e._NET_SUPPORTED || notify->atom == e._NET_SUPPORTING_WM_CHECK)
      mManagesClientWindows = ReadManagesClientWindows(mConnection);
  } else if (mWindows.contains(notify->window)) {
    if (unsigned fields = WindowFieldsOfProperty(mConnection, notify->atom))
      ReadWindowFields(notify->window, fields, events);
  }
  Notify(events);
}

void EwmhWindowCache::ReadClientList(std::vector<WindowEvent>& outEvents) {
  auto list = ReadWindowList(mConnection, mConnection.Ewmh()._NET_CLIENT_LIST);
  if (!list) return;
  mClientList.assign(list->begin(), list->end());
  std::set<WindowId> now(list->begin(), list->end());
  for (auto it = mWindows.begin(); it != mWindows.end();) {
    if (now.contains(it->first)) {
      ++it;
      continue;
    }
    outEvents.push_back({WindowEvent::Kind::Removed, it->first, kNoWindow});
    it = mWindows.erase(it);
  }
  // New windows: listen to their property changes first, then read them, all requests at once.
  std::vector<std::pair<WindowId, WindowPropertyRequest>> requests;
  for (WindowId id : *list) {
    if (mWindows.contains(id)) continue;
    // Structure events tell when the window manager has really unmapped an iconified window.
    uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(mConnection.Raw(), id, XCB_CW_EVENT_MASK, &mask);
    requests.emplace_back(id, WindowPropertyRequest(mConnection, id, kAllWindowFields));
  }
  for (auto& [id, request] : requests) {
    WindowInfo info;
    info.id = id;
    if (!request.Collect(info)) continue;  // gone again already
    mWindows.emplace(id, std::move(info));
    outEvents.push_back({WindowEvent::Kind::Added, id, kNoWindow});
  }
}

void EwmhWindowCache::ReadStacking(std::vector<WindowEvent>& outEvents) {
  auto list = ReadWindowList(mConnection, mConnection.Ewmh()._NET_CLIENT_LIST_STACKING);
  if (!list || *list == mStacking) return;
  mStacking = std::move(*list);
  outEvents.push_back({WindowEvent::Kind::StackingChanged, kNoWindow, kNoWindow});
}

void EwmhWindowCache::ReadActive(std::vector<WindowEvent>& outEvents) {
  WindowId active = ReadActiveWindow(mConnection);
  if (active == mActive) return;
  outEvents.push_back({WindowEvent::Kind::ActiveChanged, active, mActive});
  mActive = active;
}

void EwmhWindowCache::ReadWindowFields(WindowId inWindow, unsigned inFields, std::vector<WindowEvent>& outEvents) {
  WindowInfo& info = mWindows[inWindow];
  WindowInfo updated = info;
  if (!WindowPropertyRequest(mConnection, inWindow, inFields).Collect(updated)) return;  // its removal follows
  bool titleChanged = updated.title != info.title;
  bool otherChanged = updated.state != info.state || updated.type != info.type ||
                      updated.className != info.className || updated.instanceName != info.instanceName ||
                      updated.process != info.process || updated.transientFor != info.transientFor;
  info = std::move(updated);
  if (titleChanged) outEvents.push_back({WindowEvent::Kind::TitleChanged, inWindow, kNoWindow});
  if (otherChanged) outEvents.push_back({WindowEvent::Kind::StateChanged, inWindow, kNoWindow});
}

void EwmhWindowCache::Notify(const std::vector<WindowEvent>& inEvents) {
  for (const WindowEvent& event : inEvents) mObservers.Notify(event);
}

}  // namespace qvdesktop::x11
