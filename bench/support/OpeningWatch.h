// What a benchmark sees of a window that a hot key opens (a switcher, a launcher), on an X
// connection of its own: it types the keys with XTest as a keyboard would, watches the root's
// children for the window being mapped, and then reads its pixels until they stop changing.
#pragma once

#include <xcb/xcb.h>

#include <optional>
#include <vector>

namespace qvbench {

// One opening, in seconds from the press of the hot key's last key.
struct Opening {
  xcb_window_t window = XCB_NONE;  // the top-level window that was mapped
  double mapped = 0;               // that window mapped
  double settled = 0;              // its pixels as they stayed
  bool settledInTime = false;
};

class OpeningWatch {
 public:
  OpeningWatch();
  ~OpeningWatch();
  OpeningWatch(const OpeningWatch&) = delete;
  OpeningWatch& operator=(const OpeningWatch&) = delete;

  bool Connected() const { return mConnection && !xcb_connection_has_error(mConnection); }

  // X key codes of the us layout.
  static constexpr xcb_keycode_t kSuperL = 133, kControlL = 37, kTab = 23, kEscape = 9;
  void Key(xcb_keycode_t inKey, bool inDown);
  void Type(xcb_keycode_t inKey);

  // With the hot key's modifiers held: types inKey and waits up to inMapTimeout seconds for the
  // window it opens to be mapped, an override-redirect window or a top-level window created
  // since the press (a program that starts on the key and asks the window manager for its
  // window). Then reads the screen where it lies every 2 ms, up to inSettleTimeout seconds,
  // until the reads have stayed the same for inQuiet seconds (with 0, two reads in a row) and
  // differ from what lay there before the press (a window without a background shows that until
  // it draws). The first read of the pixels that stayed counts.
  std::optional<Opening> PressAndWatch(xcb_keycode_t inKey, double inMapTimeout, double inSettleTimeout,
                                       double inQuiet = 0);
  // Waits until that window is unmapped or destroyed.
  bool WaitUntilGone(xcb_window_t inWindow, double inTimeout);
  // Throws away the events so far (the window manager's, the clients').
  void Drain();

 private:
  // Z-pixmap bytes of the drawable's rectangle; empty when it cannot be read.
  std::vector<uint8_t> Pixels(xcb_drawable_t inDrawable, int inX, int inY, int inWidth, int inHeight);
  xcb_generic_event_t* WaitForEvent(double inDeadline);

  xcb_connection_t* mConnection = nullptr;
  xcb_window_t mRoot = XCB_NONE;
  int mScreenWidth = 0, mScreenHeight = 0;
};

}  // namespace qvbench
