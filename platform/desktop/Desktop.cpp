#include "desktop/Desktop.h"

#include <algorithm>

Q_LOGGING_CATEGORY(lcDesktop, "qv.desktop")

namespace qvdesktop {

namespace {
std::unique_ptr<Desktop>& CurrentSlot() {
  static std::unique_ptr<Desktop> sCurrent;
  return sCurrent;
}
}  // namespace

Desktop* CurrentDesktop() { return CurrentSlot().get(); }

std::unique_ptr<Desktop> SetCurrentDesktop(std::unique_ptr<Desktop> inDesktop) {
  std::unique_ptr<Desktop> previous = std::move(CurrentSlot());
  CurrentSlot() = std::move(inDesktop);
  return previous;
}

const char* GrabStatusName(GrabStatus inStatus) {
  switch (inStatus) {
    case GrabStatus::Ok: return "ok";
    case GrabStatus::HeldByOtherClient: return "held by another client";
    case GrabStatus::Frozen: return "frozen by another client";
    case GrabStatus::AlreadyRegistered: return "already registered";
    case GrabStatus::NoSuchKey: return "no such key";
    case GrabStatus::NotConnected: return "not connected";
    case GrabStatus::Failed: return "failed";
  }
  return "?";
}

Rect Rect::Intersected(const Rect& inOther) const {
  int left = std::max(x, inOther.x);
  int top = std::max(y, inOther.y);
  int right = std::min(x + width, inOther.x + inOther.width);
  int bottom = std::min(y + height, inOther.y + inOther.height);
  if (right <= left || bottom <= top) return Rect{};
  return Rect{left, top, right - left, bottom - top};
}

}  // namespace qvdesktop
