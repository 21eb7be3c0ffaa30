// Posting keys and buttons through XTest, as if they came from the keyboard and the mouse, and
// the pointer position.
#pragma once

#include <bitset>

#include "desktop/Desktop.h"
#include "desktop/x11/XkbKeyboard.h"

namespace qvdesktop::x11 {

class XTestInput : public InputPoster {
 public:
  static std::unique_ptr<XTestInput> Create(X11Connection& inConnection, XkbKeyboard& inKeyboard, std::string& outError);

  bool PostKey(uint16_t inMacKey, bool inDown) override;
  bool PostButton(int inButton, bool inDown) override;
  bool WarpPointer(Point inPoint) override;
  std::optional<Point> PointerPosition() override;
  bool PostSystemKey(SystemKey inKey) override;

 private:
  XTestInput(X11Connection& inConnection, XkbKeyboard& inKeyboard) : mConnection(inConnection), mKeyboard(inKeyboard) {}
  bool Fake(uint8_t inType, uint8_t inDetail);

  X11Connection& mConnection;
  XkbKeyboard& mKeyboard;
  std::bitset<256> mPostedDown;  // keys pressed through XTest and not released through it since
};

}  // namespace qvdesktop::x11
