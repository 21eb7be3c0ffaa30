#include "desktop/x11/XTestInput.h"

#include <xcb/xtest.h>

#include <algorithm>

#include "desktop/MacKeyCodes.h"

namespace qvdesktop::x11 {

std::unique_ptr<XTestInput> XTestInput::Create(X11Connection& inConnection, XkbKeyboard& inKeyboard,
                                               std::string& outError) {
  auto cookie = xcb_test_get_version(inConnection.Raw(), 2, 2);
  if (!inConnection.Wait<xcb_test_get_version_reply_t>(cookie.sequence, "XTestGetVersion")) {
    outError = "the X server has no XTEST extension";
    return nullptr;
  }
  return std::unique_ptr<XTestInput>(new XTestInput(inConnection, inKeyboard));
}

bool XTestInput::Fake(uint8_t inType, uint8_t inDetail) {
  if (!mConnection.IsUsable()) return false;
  xcb_test_fake_input(mConnection.Raw(), inType, inDetail, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  mConnection.Flush();
  return mConnection.IsUsable();
}

bool XTestInput::PostKey(uint16_t inMacKey, bool inDown) {
  xcb_keycode_t keycode = mKeyboard.KeycodeForMacKey(inMacKey);
  if (!keycode) return false;
  // A key this poster put down again for the user stays down on the XTest device after the user
  // lets go of it on the keyboard, and the device would swallow the next press as a repeat.
  if (inDown && mPostedDown.test(keycode)) {
    const std::vector<uint16_t> pressed = mKeyboard.PressedKeys();
    if (std::find(pressed.begin(), pressed.end(), inMacKey) == pressed.end()) Fake(XCB_KEY_RELEASE, keycode);
  }
  mPostedDown.set(keycode, inDown);
  return Fake(inDown ? XCB_KEY_PRESS : XCB_KEY_RELEASE, keycode);
}

bool XTestInput::PostButton(int inButton, bool inDown) {
  if (inButton < 1 || inButton > 255) return false;
  return Fake(inDown ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, static_cast<uint8_t>(inButton));
}

bool XTestInput::WarpPointer(Point inPoint) {
  if (!mConnection.IsUsable()) return false;
  xcb_warp_pointer(mConnection.Raw(), XCB_NONE, mConnection.Root(), 0, 0, 0, 0, static_cast<int16_t>(inPoint.x),
                   static_cast<int16_t>(inPoint.y));
  mConnection.Flush();
  return mConnection.IsUsable();
}

std::optional<Point> XTestInput::PointerPosition() {
  if (!mConnection.IsUsable()) return std::nullopt;
  auto cookie = xcb_query_pointer(mConnection.Raw(), mConnection.Root());
  auto reply = mConnection.Wait<xcb_query_pointer_reply_t>(cookie.sequence, "QueryPointer");
  if (!reply) return std::nullopt;
  return Point{reply->root_x, reply->root_y};
}

bool XTestInput::PostSystemKey(SystemKey inKey) {
  const uint8_t keycode = static_cast<uint8_t>(EvdevCodeForSystemKey(inKey) + 8);
  return Fake(XCB_KEY_PRESS, keycode) && Fake(XCB_KEY_RELEASE, keycode);
}

}  // namespace qvdesktop::x11
