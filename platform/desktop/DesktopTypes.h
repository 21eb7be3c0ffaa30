// Plain values that cross the desktop interface. Coordinates are X root coordinates: the origin
// is the top-left corner of the whole desktop and y grows downwards.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <vector>

namespace qvdesktop {

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

struct Size {
  int width = 0;
  int height = 0;
  bool operator==(const Size&) const = default;
};

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const Rect&) const = default;
  bool IsEmpty() const { return width <= 0 || height <= 0; }
  Rect Intersected(const Rect& inOther) const;
};

// A top-level client window, named by its X window id (the client's, not the frame's).
using WindowId = uint32_t;
inline constexpr WindowId kNoWindow = 0;

// A process is its pid and its start time, so that a reused pid is never mistaken for the
// process that had it before. The start time is in clock ticks after boot, as /proc gives it.
struct ProcessIdentity {
  int pid = 0;
  uint64_t startTime = 0;
  bool IsValid() const { return pid > 0; }
  auto operator<=>(const ProcessIdentity&) const = default;
};

enum class WindowType { Normal, Dialog, Utility, Toolbar, Menu, Splash, Dock, Desktop, Notification, Other };

struct WindowState {
  bool minimized = false;
  bool maximizedVertically = false;
  bool maximizedHorizontally = false;
  bool fullscreen = false;
  bool above = false;
  bool skipTaskbar = false;
  bool modal = false;
  bool demandsAttention = false;
  bool operator==(const WindowState&) const = default;
};

struct WindowInfo {
  WindowId id = kNoWindow;
  std::string title;
  std::string instanceName;  // WM_CLASS instance
  std::string className;     // WM_CLASS class
  ProcessIdentity process;   // invalid when the window names no local process
  WindowId transientFor = kNoWindow;
  WindowType type = WindowType::Normal;
  WindowState state;
};

// One size of a window's icon, non-premultiplied ARGB, row by row.
struct WindowIcon {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> argb;
};

// A running program as the desktop sees it: one process with its windows.
struct RunningApplication {
  ProcessIdentity process;
  std::string executable;      // absolute path of the program, "" when unreadable
  std::string name;            // the entry's Name, else the window class, else the program's name
  std::string className;       // WM_CLASS class of its first window
  std::string instanceName;    // WM_CLASS instance of its first window
  std::string desktopEntryId;  // "" when no .desktop entry describes it
  bool backgroundOnly = false;
  bool hidden = false;            // it has windows and every one is minimised
  std::vector<WindowId> windows;  // front-most first
};

// An entry of the XDG application directories.
struct DesktopEntry {
  std::string id;    // desktop-file id, e.g. "org.example.Editor.desktop"
  std::string path;  // absolute path of the file
  std::string type;  // "Application" for everything the index lists
  std::string name;  // Name, localised for the user's locale
  std::string genericName;
  std::string icon;
  std::string exec;
  std::string tryExec;
  std::string startupWMClass;
  bool noDisplay = false;
  bool dbusActivatable = false;  // DBusActivatable: started over org.freedesktop.Application
};

struct KeyboardLayout {
  std::string id;    // the layout as setxkbmap names it: "us", "de", "de(nodeadkeys)"
  std::string name;  // its description: "English (US)", "German"
};

struct KeyRepeat {
  double delay = 0.5;      // seconds from press to the first repeat
  double interval = 0.03;  // seconds between repeats
};

struct Screen {
  std::string name;
  Rect frame;
  Rect visibleFrame;  // the frame minus panels and docks
  bool primary = false;
};

}  // namespace qvdesktop
