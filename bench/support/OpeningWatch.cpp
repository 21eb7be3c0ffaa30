#include "support/OpeningWatch.h"

#include <poll.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>

#include "support/BenchProcesses.h"

namespace qvbench {

namespace {

constexpr double kReadInterval = 0.002;

struct FreeDeleter {
  void operator()(void* inPointer) const { free(inPointer); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

}  // namespace

OpeningWatch::OpeningWatch() : mConnection(xcb_connect(nullptr, nullptr)) {
  if (!Connected()) return;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(mConnection)).data;
  mRoot = screen->root;
  mScreenWidth = screen->width_in_pixels;
  mScreenHeight = screen->height_in_pixels;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(mConnection, mRoot, XCB_CW_EVENT_MASK, &mask);
  free(xcb_get_input_focus_reply(mConnection, xcb_get_input_focus(mConnection), nullptr));
}

OpeningWatch::~OpeningWatch() {
  if (mConnection) xcb_disconnect(mConnection);
}

void OpeningWatch::Key(xcb_keycode_t inKey, bool inDown) {
  xcb_test_fake_input(mConnection, inDown ? XCB_KEY_PRESS : XCB_KEY_RELEASE, inKey, XCB_CURRENT_TIME, XCB_NONE, 0, 0,
                      0);
  xcb_flush(mConnection);
}

void OpeningWatch::Type(xcb_keycode_t inKey) {
  Key(inKey, true);
  Key(inKey, false);
}

void OpeningWatch::Drain() {
  free(xcb_get_input_focus_reply(mConnection, xcb_get_input_focus(mConnection), nullptr));
  while (xcb_generic_event_t* event = xcb_poll_for_event(mConnection)) free(event);
}

xcb_generic_event_t* OpeningWatch::WaitForEvent(double inDeadline) {
  for (;;) {
    if (xcb_generic_event_t* event = xcb_poll_for_event(mConnection)) return event;
    const double left = inDeadline - Now();
    if (left <= 0 || xcb_connection_has_error(mConnection)) return nullptr;
    pollfd fd{xcb_get_file_descriptor(mConnection), POLLIN, 0};
    poll(&fd, 1, std::max(1, int(left * 1000)));
  }
}

std::vector<uint8_t> OpeningWatch::Pixels(xcb_drawable_t inDrawable, int inX, int inY, int inWidth, int inHeight) {
  Reply<xcb_get_image_reply_t> reply(xcb_get_image_reply(
      mConnection,
      xcb_get_image(mConnection, XCB_IMAGE_FORMAT_Z_PIXMAP, inDrawable, int16_t(inX), int16_t(inY), uint16_t(inWidth),
                    uint16_t(inHeight), ~0u),
      nullptr));
  if (!reply) return {};
  const uint8_t* data = xcb_get_image_data(reply.get());
  return std::vector<uint8_t>(data, data + xcb_get_image_data_length(reply.get()));
}

std::optional<Opening> OpeningWatch::PressAndWatch(xcb_keycode_t inKey, double inMapTimeout, double inSettleTimeout,
                                                   double inQuiet) {
  // What the screen shows before: a window whose background is none shows what lay beneath it
  // until it draws, and that is not the opened window's picture.
  const std::vector<uint8_t> before = Pixels(mRoot, 0, 0, mScreenWidth, mScreenHeight);
  Drain();

  const double pressed = Now();
  Type(inKey);
  Opening opening;
  std::set<xcb_window_t> created;
  const double mapDeadline = pressed + inMapTimeout;
  while (opening.window == XCB_NONE) {
    Reply<xcb_generic_event_t> event(WaitForEvent(mapDeadline));
    if (!event) return std::nullopt;
    const uint8_t type = event->response_type & 0x7f;
    if (type == XCB_CREATE_NOTIFY) {
      created.insert(reinterpret_cast<const xcb_create_notify_event_t*>(event.get())->window);
      continue;
    }
    if (type != XCB_MAP_NOTIFY) continue;
    const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event.get());
    if (!map->override_redirect && !created.count(map->window)) continue;
    opening.window = map->window;
    opening.mapped = Now() - pressed;
  }

  Reply<xcb_get_geometry_reply_t> geometry(
      xcb_get_geometry_reply(mConnection, xcb_get_geometry(mConnection, opening.window), nullptr));
  Reply<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
      mConnection, xcb_translate_coordinates(mConnection, opening.window, mRoot, 0, 0), nullptr));
  if (!geometry || !origin) return std::nullopt;
  const int x = origin->dst_x, y = origin->dst_y, width = geometry->width, height = geometry->height;
  // What the screen shows there: the root's rectangle with the windows on it, where the window
  // has the root's depth and lies wholly on the screen (a shaped window read by itself would
  // show its cut-off corners as changed); otherwise the window's own pixels.
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(mConnection)).data;
  const bool onScreen = geometry->depth == screen->root_depth && x >= 0 && y >= 0 && x + width <= mScreenWidth &&
                        y + height <= mScreenHeight;
  const xcb_drawable_t source = onScreen ? mRoot : opening.window;
  const int sourceX = onScreen ? x : 0, sourceY = onScreen ? y : 0;
  std::vector<uint8_t> beneath;
  if (onScreen && !before.empty()) {
    const size_t bytesPerPixel = before.size() / (size_t(mScreenWidth) * mScreenHeight);
    for (int row = y; row < y + height; ++row) {
      const uint8_t* start = before.data() + (size_t(row) * mScreenWidth + x) * bytesPerPixel;
      beneath.insert(beneath.end(), start, start + size_t(width) * bytesPerPixel);
    }
  }

  const double settleDeadline = Now() + inSettleTimeout;
  std::vector<uint8_t> last;
  double lastChanged = 0;  // when the pixels now shown were first read
  while (Now() < settleDeadline) {
    const double asked = Now();
    std::vector<uint8_t> pixels = Pixels(source, sourceX, sourceY, width, height);
    const double answered = Now();
    if (pixels.empty()) return std::nullopt;  // gone while being read
    if (last.empty() || pixels != last) {
      last = std::move(pixels);
      lastChanged = answered;
    } else if (pixels != beneath && answered - lastChanged >= inQuiet) {
      opening.settled = lastChanged - pressed;
      opening.settledInTime = true;
      return opening;
    }
    Sleep(asked + kReadInterval - Now());
  }
  opening.settled = Now() - pressed;
  return opening;
}

bool OpeningWatch::WaitUntilGone(xcb_window_t inWindow, double inTimeout) {
  const double deadline = Now() + inTimeout;
  for (;;) {
    Reply<xcb_generic_event_t> event(WaitForEvent(deadline));
    if (!event) break;
    const uint8_t type = event->response_type & 0x7f;
    if (type == XCB_UNMAP_NOTIFY && reinterpret_cast<xcb_unmap_notify_event_t*>(event.get())->window == inWindow)
      return true;
    if (type == XCB_DESTROY_NOTIFY && reinterpret_cast<xcb_destroy_notify_event_t*>(event.get())->window == inWindow)
      return true;
  }
  // The event may have come before the watch began: ask the server itself.
  Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
      mConnection, xcb_get_window_attributes(mConnection, inWindow), nullptr));
  return !attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE;
}

}  // namespace qvbench
