#include "desktop/sim/SimLog.h"

#include <cstdio>

namespace qvdesktop::sim {

namespace {

std::string Hex(WindowId inWindow) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", inWindow);
  return text;
}

}  // namespace

std::string SimLogEntry::Describe() const {
  using K = Kind;
  switch (kind) {
    case K::Key: return "key " + std::to_string(macKey) + (down ? " down" : " up");
    case K::Button: return "button " + std::to_string(number) + (down ? " down" : " up");
    case K::Warp: return "warp " + std::to_string(origin->x) + "," + std::to_string(origin->y);
    case K::SystemKey: return "system key " + std::to_string(number);
    case K::Activate: return "activate " + Hex(window);
    case K::Iconify: return "iconify " + Hex(window);
    case K::Restore: return "restore " + Hex(window);
    case K::Raise: return "raise " + Hex(window);
    case K::Close: return "close " + Hex(window);
    case K::MoveResize: {
      std::string text = "move-resize " + Hex(window);
      if (origin) text += " to " + std::to_string(origin->x) + "," + std::to_string(origin->y);
      if (size) text += " size " + std::to_string(size->width) + "x" + std::to_string(size->height);
      return text;
    }
    case K::ToggleMaximized: return "toggle-maximized " + Hex(window);
    case K::Launch: return "launch " + text;
    case K::Terminate: return "terminate " + std::to_string(process.pid);
    case K::Kill: return "kill " + std::to_string(process.pid);
    case K::GrabKeyboard: return "grab keyboard " + Hex(window);
    case K::UngrabKeyboard: return "ungrab keyboard";
  }
  return "?";
}

std::vector<std::string> SimLog::Descriptions() const {
  std::vector<std::string> out;
  out.reserve(mEntries.size());
  for (const SimLogEntry& entry : mEntries) out.push_back(entry.Describe());
  return out;
}

}  // namespace qvdesktop::sim
