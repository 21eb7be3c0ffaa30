// Screenshots of the test desktop: the whole screen as the X server shows it, read through a
// client connection of the test's own, and kept as PNG files with the test results for a look
// by eye.
#pragma once

#include <xcb/xcb.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QString>
#include <cstdlib>
#include <memory>

#include "support/DesktopTestSupport.h"

namespace qvdesktop::test {

// The whole screen; a null image (and a failed expectation) when the server gives none.
inline QImage CaptureScreen(OtherClient& inClient) {
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(inClient.Raw())).data;
  const int width = screen->width_in_pixels, height = screen->height_in_pixels;
  auto cookie = xcb_get_image(inClient.Raw(), XCB_IMAGE_FORMAT_Z_PIXMAP, inClient.Root(), 0, 0, uint16_t(width),
                              uint16_t(height), ~0u);
  std::unique_ptr<xcb_get_image_reply_t, decltype(&free)> reply(xcb_get_image_reply(inClient.Raw(), cookie, nullptr),
                                                                &free);
  EXPECT_TRUE(reply && reply->depth == 24) << "no 24-bit image of the screen";
  if (!reply || reply->depth != 24) return QImage();
  // Depth 24 comes as 32-bit pixels, 0x00RRGGBB in the server's (little-endian) order.
  return QImage(xcb_get_image_data(reply.get()), width, height, QImage::Format_RGB32).copy();
}

#ifdef QV_TEST_SCREENSHOTS_DIR
// The whole screen, kept as inName.png with the test results; the image.
inline QImage Shoot(OtherClient& inClient, const char* inName) {
  const QImage shot = CaptureScreen(inClient);
  QDir().mkpath(QV_TEST_SCREENSHOTS_DIR);
  const QString path = QString(QV_TEST_SCREENSHOTS_DIR) + "/" + inName + ".png";
  EXPECT_TRUE(shot.save(path)) << path.toStdString();
  return shot;
}
#endif

}  // namespace qvdesktop::test
