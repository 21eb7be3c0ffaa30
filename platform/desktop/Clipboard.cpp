#include "desktop/Clipboard.h"

namespace qvdesktop {

namespace {
std::unique_ptr<Clipboard>& CurrentClipboardSlot() {
  static std::unique_ptr<Clipboard> sCurrent;
  return sCurrent;
}
}  // namespace

Clipboard* CurrentClipboard() { return CurrentClipboardSlot().get(); }

std::unique_ptr<Clipboard> SetCurrentClipboard(std::unique_ptr<Clipboard> inClipboard) {
  std::unique_ptr<Clipboard> previous = std::move(CurrentClipboardSlot());
  CurrentClipboardSlot() = std::move(inClipboard);
  return previous;
}

}  // namespace qvdesktop
