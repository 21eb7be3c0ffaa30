#include "desktop/x11/RandrScreens.h"

#include <xcb/randr.h>

#include <algorithm>
#include <string>

#include "desktop/x11/EwmhProperties.h"
#include "desktop/x11/ScreenGeometry.h"

namespace qvdesktop::x11 {

RandrScreens::RandrScreens(X11Connection& inConnection, EwmhWindowCache& inWindows)
    : mConnection(inConnection), mWindows(inWindows) {
  const xcb_query_extension_reply_t* extension = xcb_get_extension_data(mConnection.Raw(), &xcb_randr_id);
  if (extension && extension->present) {
    mFirstEvent = extension->first_event;
    auto cookie = xcb_randr_query_version(mConnection.Raw(), 1, 5);
    auto reply = mConnection.Wait<xcb_randr_query_version_reply_t>(cookie.sequence, "RRQueryVersion");
    mHasMonitors = reply && (reply->major_version > 1 || reply->minor_version >= 5);
    xcb_randr_select_input(mConnection.Raw(), mConnection.Root(),
                           XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE | XCB_RANDR_NOTIFY_MASK_CRTC_CHANGE |
                               XCB_RANDR_NOTIFY_MASK_OUTPUT_CHANGE);
    mConnection.Flush();
  }
  mEventSubscription = mConnection.ObserveEvents([this](const xcb_generic_event_t* e) { HandleEvent(e); });
  // A window that goes may take its strut with it; the window manager then changes the work
  // area, but only for one screen's worth.
  mWindowSubscription = mWindows.Observe([this](const WindowEvent& inEvent) {
    if (inEvent.kind == WindowEvent::Kind::Added || inEvent.kind == WindowEvent::Kind::Removed) mObservers.Notify();
  });
}

void RandrScreens::HandleEvent(const xcb_generic_event_t* inEvent) {
  uint8_t type = inEvent->response_type & 0x7f;
  if (mFirstEvent && (type == mFirstEvent + XCB_RANDR_SCREEN_CHANGE_NOTIFY || type == mFirstEvent + XCB_RANDR_NOTIFY)) {
    mObservers.Notify();
    return;
  }
  if (type != XCB_PROPERTY_NOTIFY) return;
  auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(inEvent);
  const xcb_ewmh_connection_t& e = mConnection.Ewmh();
  bool rootArea = notify->window == mConnection.Root() &&
                  (notify->atom == e._NET_WORKAREA || notify->atom == e._NET_CURRENT_DESKTOP);
  bool strut = notify->atom == e._NET_WM_STRUT || notify->atom == e._NET_WM_STRUT_PARTIAL;
  if (rootArea || strut) mObservers.Notify();
}

bool RandrScreens::HasCompositingManager() {
  if (!mConnection.IsUsable()) return false;
  if (mCompositingSelection == XCB_NONE) {
    std::string name = "_NET_WM_CM_S" + std::to_string(mConnection.ScreenNumber());
    auto cookie = xcb_intern_atom(mConnection.Raw(), 0, static_cast<uint16_t>(name.size()), name.c_str());
    auto reply = mConnection.Wait<xcb_intern_atom_reply_t>(cookie.sequence, "InternAtom _NET_WM_CM_S");
    if (!reply) return false;
    mCompositingSelection = reply->atom;
  }
  // Asked each time: a compositing manager may start or stop while we run.
  auto cookie = xcb_get_selection_owner(mConnection.Raw(), mCompositingSelection);
  auto owner = mConnection.Wait<xcb_get_selection_owner_reply_t>(cookie.sequence, "GetSelectionOwner _NET_WM_CM_S");
  return owner && owner->owner != XCB_NONE;
}

std::optional<Rect> RandrScreens::WorkArea() {
  const xcb_ewmh_connection_t& e = mConnection.Ewmh();
  auto desktopCookie = xcb_get_property(mConnection.Raw(), 0, mConnection.Root(), e._NET_CURRENT_DESKTOP,
                                        XCB_ATOM_CARDINAL, 0, 1);
  auto areaCookie = xcb_get_property(mConnection.Raw(), 0, mConnection.Root(), e._NET_WORKAREA, XCB_ATOM_CARDINAL, 0, 4096);
  auto desktop = mConnection.Wait<xcb_get_property_reply_t>(desktopCookie.sequence, "_NET_CURRENT_DESKTOP");
  auto area = mConnection.Wait<xcb_get_property_reply_t>(areaCookie.sequence, "_NET_WORKAREA");
  if (!area || area->format != 32) return std::nullopt;
  uint32_t index = 0;
  if (desktop && desktop->format == 32 && xcb_get_property_value_length(desktop.get()) >= 4)
    index = *static_cast<uint32_t*>(xcb_get_property_value(desktop.get()));
  auto* values = static_cast<uint32_t*>(xcb_get_property_value(area.get()));
  uint32_t count = static_cast<uint32_t>(xcb_get_property_value_length(area.get()) / 16);
  if (count == 0) return std::nullopt;
  if (index >= count) index = 0;
  const uint32_t* r = values + 4 * index;
  return Rect{static_cast<int>(r[0]), static_cast<int>(r[1]), static_cast<int>(r[2]), static_cast<int>(r[3])};
}

std::vector<Screen> RandrScreens::Screens() {
  std::vector<Screen> screens;
  if (!mConnection.IsUsable()) return screens;
  const Size root{mConnection.Screen()->width_in_pixels, mConnection.Screen()->height_in_pixels};
  if (mHasMonitors) {
    auto cookie = xcb_randr_get_monitors(mConnection.Raw(), mConnection.Root(), 1);
    auto reply = mConnection.Wait<xcb_randr_get_monitors_reply_t>(cookie.sequence, "RRGetMonitors");
    if (reply) {
      std::vector<std::pair<size_t, xcb_get_atom_name_cookie_t>> names;
      for (auto it = xcb_randr_get_monitors_monitors_iterator(reply.get()); it.rem; xcb_randr_monitor_info_next(&it)) {
        Screen screen;
        screen.frame = {it.data->x, it.data->y, it.data->width, it.data->height};
        screen.primary = it.data->primary;
        names.emplace_back(screens.size(), xcb_get_atom_name(mConnection.Raw(), it.data->name));
        screens.push_back(std::move(screen));
      }
      for (auto& [index, nameCookie] : names) {
        auto name = mConnection.Wait<xcb_get_atom_name_reply_t>(nameCookie.sequence, "GetAtomName");
        if (name) screens[index].name.assign(xcb_get_atom_name_name(name.get()), xcb_get_atom_name_name_length(name.get()));
      }
    }
  }
  if (screens.empty()) screens.push_back({"default", {0, 0, root.width, root.height}, {}, true});

  // Window managers honour a strut on any window, not only on docks.
  std::vector<xcb_window_t> windows;
  for (const WindowInfo& window : mWindows.Windows()) windows.push_back(window.id);
  std::vector<Strut> struts = QueryStruts(mConnection, windows);
  std::vector<Rect> frames;
  for (const Screen& screen : screens) frames.push_back(screen.frame);
  std::vector<Rect> visible = VisibleFrames(frames, WorkArea(), struts, root);
  for (size_t i = 0; i < screens.size(); ++i) screens[i].visibleFrame = visible[i];

  std::stable_sort(screens.begin(), screens.end(), [](const Screen& a, const Screen& b) {
    if (a.primary != b.primary) return a.primary;
    return a.frame.x != b.frame.x ? a.frame.x < b.frame.x : a.frame.y < b.frame.y;
  });
  if (std::none_of(screens.begin(), screens.end(), [](const Screen& s) { return s.primary; }))
    screens.front().primary = true;
  return screens;
}

}  // namespace qvdesktop::x11
