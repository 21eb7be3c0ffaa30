// The log of the simulated desktop: every posted event and every request on a window or a
// process, in order, with the run-loop time it was asked at.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "desktop/DesktopTypes.h"

namespace qvdesktop::sim {

struct SimLogEntry {
  enum class Kind {
    Key,            // macKey, down
    Button,         // button, down
    Warp,           // point
    SystemKey,      // number
    Activate,       // window
    Iconify,        // window
    Restore,        // window
    Raise,          // window
    Close,          // window
    MoveResize,     // window, origin, size
    ToggleMaximized,  // window
    Launch,         // text: the entry id and the command, process
    Terminate,      // process
    Kill,           // process
    GrabKeyboard,   // window
    UngrabKeyboard,
  };
  SimLogEntry() = default;
  explicit SimLogEntry(Kind inKind, WindowId inWindow = kNoWindow) : kind(inKind), window(inWindow) {}

  Kind kind = Kind::Key;
  double time = 0;
  WindowId window = kNoWindow;
  uint16_t macKey = 0;
  bool down = false;
  int number = 0;  // button or system key
  std::optional<Point> origin;
  std::optional<Size> size;
  ProcessIdentity process;
  std::string text;

  // "key 9 down", "activate 0x1000001", "launch org.example.App.desktop: app --new"...
  std::string Describe() const;
};

class SimLog {
 public:
  void Add(SimLogEntry inEntry) { mEntries.push_back(std::move(inEntry)); }
  const std::vector<SimLogEntry>& Entries() const { return mEntries; }
  std::vector<std::string> Descriptions() const;
  void Clear() { mEntries.clear(); }

 private:
  std::vector<SimLogEntry> mEntries;
};

}  // namespace qvdesktop::sim
