// What the benchmark sees of a switcher, on an X connection of its own: it types the hot key with
// XTest as a keyboard would, and watches the root's children for the switcher's window, an
// override-redirect window, being mapped, and then its pixels until they stop changing.
#pragma once

#include <xcb/xcb.h>

#include <optional>
#include <vector>

namespace qvbench {

// One opening of a switcher, in seconds from the press of the hot key's key.
struct SwitcherOpening {
  xcb_window_t window = XCB_NONE;
  double mapped = 0;   // its window mapped
  double settled = 0;  // its pixels as they stayed
  bool settledInTime = false;
};

class SwitcherWatch {
 public:
  SwitcherWatch();
  ~SwitcherWatch();
  SwitcherWatch(const SwitcherWatch&) = delete;
  SwitcherWatch& operator=(const SwitcherWatch&) = delete;

  bool Connected() const { return mConnection && !xcb_connection_has_error(mConnection); }

  // X key codes of the us layout.
  static constexpr xcb_keycode_t kSuperL = 133, kTab = 23;
  void Key(xcb_keycode_t inKey, bool inDown);

  // With Super held: presses Tab and waits up to inMapTimeout seconds for an override-redirect
  // window to be mapped, then reads the screen where it lies every 2 ms, up to inSettleTimeout
  // seconds, until two reads in a row are the same and differ from what lay there before the
  // press (a window without a background shows that until it draws).
  std::optional<SwitcherOpening> PressTabAndWatch(double inMapTimeout, double inSettleTimeout);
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
