// Checks the desktop tests make from a client of their own: whether the keyboard is free for
// another client to take, and the whole screen kept as a picture with the test results.
#pragma once

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QString>
#include <memory>

#include "support/DesktopTestSupport.h"

namespace qvdesktop::test {

// Whether another client may take the whole keyboard now (it lets go again at once).
inline bool CanGrabKeyboard(OtherClient& inClient) {
  auto cookie = xcb_grab_keyboard(inClient.Raw(), 0, inClient.Root(), XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC,
                                  XCB_GRAB_MODE_ASYNC);
  std::unique_ptr<xcb_grab_keyboard_reply_t, decltype(&free)> reply(
      xcb_grab_keyboard_reply(inClient.Raw(), cookie, nullptr), &free);
  const bool granted = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
  if (granted) xcb_ungrab_keyboard(inClient.Raw(), XCB_CURRENT_TIME);
  inClient.Sync();
  return granted;
}

// The whole screen as the server shows it, kept as inName.png in inFolder.
inline void ShootScreen(OtherClient& inClient, const QString& inFolder, const char* inName) {
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(inClient.Raw())).data;
  const int width = screen->width_in_pixels, height = screen->height_in_pixels;
  auto cookie = xcb_get_image(inClient.Raw(), XCB_IMAGE_FORMAT_Z_PIXMAP, inClient.Root(), 0, 0, uint16_t(width),
                              uint16_t(height), ~0u);
  std::unique_ptr<xcb_get_image_reply_t, decltype(&free)> reply(xcb_get_image_reply(inClient.Raw(), cookie, nullptr),
                                                                &free);
  ASSERT_TRUE(reply && reply->depth == 24);
  // Depth 24 comes as 32-bit pixels, 0x00RRGGBB in the server's (little-endian) order.
  const QImage shot = QImage(xcb_get_image_data(reply.get()), width, height, QImage::Format_RGB32).copy();
  QDir().mkpath(inFolder);
  const QString path = inFolder + "/" + inName + ".png";
  EXPECT_TRUE(shot.save(path)) << path.toStdString();
}

}  // namespace qvdesktop::test
